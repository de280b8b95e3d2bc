#pragma once
// The drop coin's profile filter: a Gold slot shows every Gold display element, a slot of any other
// type hides the element paired with it by position.

#include "games/common/UIProfileController.h"

#include <cstdint>

namespace DropGame {

enum class DisplayCurrency : std::int32_t {
    None = 0,
    Gold = 1,
};

class UIProfileController final : public games::UIProfileFilter<DisplayCurrency> {
    PILLOWICK_COMPONENT(DropGame::UIProfileController)
public:
    void SetActiveElements() override;
};

} // namespace DropGame
