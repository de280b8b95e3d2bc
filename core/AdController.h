#pragma once
// What the Manager needs from the ad controller (PlayYodo, in ads/): re-binding to the new scene when
// the scene starts, the ad type of a claim, and the ad report routine that the Manager starts on its own component after every
// accepted fetch of a claim sync. The Manager finds it with runtime().find<core::AdController>().

#include "engine/Routine.h"

#include <cstdint>

namespace core {

class AdController {
public:
    virtual ~AdController() = default;
    // Finds the current scene's Manager, sound player and game controllers.
    virtual void initGo() = 0;
    // The ad type a claim made now is reported with; taken with the claim, as its coins are, so a
    // later ad does not change the report of an earlier claim.
    [[nodiscard]] virtual std::int32_t adTypeForClaim() = 0;
    // Sends one ad report with `claimed_gold` and the claim's `adType`; the answer is not read.
    [[nodiscard]] virtual engine::Routine putAd(std::int32_t claimed_gold, std::int32_t adType) = 0;
};

} // namespace core
