/*
 * Walks the registered controller's reward table and switches the display element at each
 * position; positions without an element are skipped.
 */
#include "games/claw/UIProfileController.h"

#include "games/claw/ControllerClawMachine.h"

namespace ClawMachine {

void UIProfileController::SetActiveElements()
{
    // The base class runs this once, so a controller registered later changes nothing here.
    ControllerClawMachine* controller = ControllerClawMachine::ins();
    if (!controller)
        return;
    for (std::size_t i = 0; i < controller->Rewards.size(); ++i)
        setElementActive(i, controller->Rewards[i].maxCount > 0);
}

} // namespace ClawMachine
