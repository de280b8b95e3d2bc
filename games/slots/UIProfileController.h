#pragma once
// The slot machine's profile filter: shows the coin (and diamond) display elements the slot types
// pay in, and hides the element paired with any slot type of another category.

#include "games/common/UIProfileController.h"

#include <cstdint>

namespace SlotMachine {

enum class DisplayCurrency : std::int32_t {
    None = 0,
    Coin = 1,
    Diamond = 2,
    Energy = 3,
    Life = 4,
    Gem1 = 5,
    Gem2 = 6,
    Gem3 = 7,
    Gem4 = 8,
    Money = 9,
};

class UIProfileController final : public games::UIProfileFilter<DisplayCurrency> {
    PILLOWICK_COMPONENT(SlotMachine::UIProfileController)
public:
    void SetActiveElements() override;
};

} // namespace SlotMachine
