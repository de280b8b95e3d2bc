/*
 * Holds the steps the turn games share: finding the scene's parts, passing charges and payments to
 * the Manager, and doubling a reward. findSceneParts has to run first, because the steps that use
 * the Manager silently do nothing without one.
 */
#include "games/common/TurnController.h"

#include "engine/Element.h"
#include "engine/Runtime.h"

#include <string>

namespace games {

void TurnController::DoubleReward()
{
    // Set before claimEntry, which multiplies by it while paying. Setting it back to 1 is left to
    // the claim entry, so each controller's claim must do so.
    rewardMultiplier = 2;
    runtime().log().info("Rewards multiplier setted as " + std::to_string(rewardMultiplier));
    claimEntry();
}

void TurnController::CallRewardedAd() { runtime().log().warning(kCallRewardedAdWarning); }

bool TurnController::awaitsClaim() const
{
    engine::Element* popup = rewardPopup();
    return !popup || popup->activeSelf();
}

void TurnController::findSceneParts()
{
    manager = scene().findComponent<core::Manager>();
    myVFX = scene().findComponent<shell::myVFX>();
}

void TurnController::tellManager(std::int32_t gameId)
{
    if (manager)
        manager->WHICH_GAME = gameId;
}

void TurnController::payIntoManager(std::int32_t coins)
{
    if (manager)
        manager->takeClaim(coins);
}

void TurnController::chargeManager(const core::Manager::PlayCost& cost)
{
    if (manager)
        manager->chargePlayCost(cost);
}

void TurnController::contractFields(engine::FieldVisitor& v) { v.field("rewardMultiplier", rewardMultiplier); }

void TurnController::contractOperations(engine::Operations& ops)
{
    ops.add("DoubleReward", [this] { DoubleReward(); });
    ops.add("CallRewardedAd", [this] { CallRewardedAd(); });
}

} // namespace games
