/*
 * Goes through the slot types of the current ControllerSlotMachine and picks the display element
 * to show or hide for each. Without a controller it returns early and leaves the elements as they
 * are.
 */
#include "games/slots/UIProfileController.h"

#include "games/slots/ControllerSlotMachine.h"

namespace SlotMachine {

void UIProfileController::SetActiveElements()
{
    ControllerSlotMachine* controller = ControllerSlotMachine::ins();
    if (!controller)
        return;
    for (std::size_t i = 0; i < controller->SlotTypes.size(); ++i) {
        switch (controller->SlotTypes[i].rewardCategory) {
        case SlotReward::Coin: FindThatElement(DisplayCurrency::Coin); break;
        case SlotReward::Diamond: FindThatElement(DisplayCurrency::Diamond); break;
        default: hideElement(i); break;
        }
    }
}

} // namespace SlotMachine
