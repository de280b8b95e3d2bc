#pragma once
// The claw machine's profile filter: shows the display element paired with each reward table entry
// that can put items on the board (maxCount above 0) and hides the others.

#include "games/common/UIProfileController.h"

namespace ClawMachine {

class UIProfileController final : public games::UIElementList {
    PILLOWICK_COMPONENT(ClawMachine::UIProfileController)
public:
    void SetActiveElements() override;
};

} // namespace ClawMachine
