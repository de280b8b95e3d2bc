#pragma once
// The knife hit's profile filter: a Gold entry of Rewards shows every Gold display element, any
// other entry hides the display element paired with it by position.

#include "games/common/UIProfileController.h"

#include <cstdint>

namespace HitReward {

enum class DisplayCurrency : std::int32_t {
    None = 0,
    Gold = 1,
    Energy = 2,
    Life = 3,
    Gem1 = 4,
    Gem2 = 5,
    Gem3 = 6,
    Gem4 = 7,
    Money = 8,
};

class UIProfileController final : public games::UIProfileFilter<DisplayCurrency> {
    PILLOWICK_COMPONENT(HitReward::UIProfileController)
public:
    void SetActiveElements() override;
};

} // namespace HitReward
