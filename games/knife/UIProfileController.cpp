/*
 * Goes through the controller's Rewards in order: a Gold entry leads to FindThatElement, any other
 * to hideElement with its position in the list.
 */
#include "games/knife/UIProfileController.h"

#include "games/knife/ControllerKnifeHit.h"

namespace HitReward {

void UIProfileController::SetActiveElements()
{
    ControllerKnifeHit* controller = ControllerKnifeHit::ins();
    if (!controller)
        return;
    for (std::size_t i = 0; i < controller->Rewards.size(); ++i) {
        if (controller->Rewards[i].rewardCategory == KnifeReward::Gold)
            FindThatElement(DisplayCurrency::Gold);
        else
            hideElement(i);
    }
}

} // namespace HitReward
