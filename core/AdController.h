#pragma once
// What the Manager needs from the ad controller (PlayYodo, in ads/): re-binding to the new scene when
// the scene starts, and the ad report routine that the Manager starts on its own component after every
// accepted fetch of a claim sync. The Manager finds it with runtime().find<core::AdController>().

#include "engine/Routine.h"

#include <cstdint>

namespace core {

class AdController {
public:
    virtual ~AdController() = default;
    // Finds the current scene's Manager, sound player and game controllers.
    virtual void initGo() = 0;
    // Sends one ad report with `claimed_gold` and the current ad type; the answer is not read.
    [[nodiscard]] virtual engine::Routine putAd(std::int32_t claimed_gold) = 0;
};

} // namespace core
