/*
 * Goes through the controller's slots by index, showing Gold elements for a Gold slot and hiding
 * the element at the same index for others; without a controller nothing changes.
 */
#include "games/dropcoin/UIProfileController.h"

#include "games/dropcoin/ControllerDropCoin.h"

namespace DropGame {

void UIProfileController::SetActiveElements()
{
    ControllerDropCoin* controller = ControllerDropCoin::ins();
    if (!controller)
        return;
    for (std::size_t i = 0; i < controller->RewardSlots.size(); ++i) {
        if (controller->RewardSlots[i].rewardType == DropReward::Gold)
            FindThatElement(DisplayCurrency::Gold);
        else
            hideElement(i);
    }
}

} // namespace DropGame
