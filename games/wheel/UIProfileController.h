#pragma once
// The fortune wheel's profile filter. Its walk over the wheel entries changes nothing: the display
// elements keep the state the scene data gives them.

#include "games/common/UIProfileController.h"

#include <cstdint>

namespace FortuneWheel {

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
    PILLOWICK_COMPONENT(FortuneWheel::UIProfileController)
public:
    void SetActiveElements() override;
};

} // namespace FortuneWheel
