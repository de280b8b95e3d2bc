/*
 * Runs the claw machine's turn from the heap to the payout. The first onEnable throws the heap,
 * and PullReward charges the cost and hands the turn to the claw. What was caught is kept as
 * rewardAmount in the Rewards table: countCaught raises it, caughtCoins turns it into coins for
 * the popup and again for the claim, and ResetGame sets it back to 0. The claim therefore has to
 * read the table before the reset, and turnRunning_ stays set from the pull until that reset.
 */
#include "games/claw/ControllerClawMachine.h"

#include "core/Cons.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "games/claw/ClawController.h"
#include "games/claw/Reward.h"
#include "shell/myMusic.h"

#include <string>

namespace ClawMachine {

namespace {
constexpr std::string_view kUnpricedWarning =
    "Reward can not be given unless Reward Categorgy selected for this slot... Here reward index: ";
}

void ControllerClawMachine::awake()
{
    registerAs(*this);
    // Has to come before tellManager, which writes through the manager found here and does nothing
    // while it is null.
    findSceneParts();
    if (pullCostText)
        pullCostText->text = std::to_string(pullCost);
    tellManager(core::Cons::GAME_CLAW_MACHINE);
}

void ControllerClawMachine::onEnable()
{
    if (firstEnabled_)
        return;
    firstEnabled_ = true;
    // Runs beside the throwing, not after it: with 0.08 s between items, at most about 31 are
    // thrown before the button comes back.
    startRoutine(DelayAction(2.5f));
    if (auto* music = scene().findComponent<shell::myMusic>())
        music->coinSpilClicked();
    startRoutine(SpawnRewards());
}

engine::Routine ControllerClawMachine::DelayAction(float delayTime)
{
    co_await engine::waitSeconds(delayTime);
    if (pullButton)
        pullButton->interactable = true;
}

int ControllerClawMachine::drawItemCount(const MultiDimensionalArray& entry)
{
    // Keeps an empty or reversed range away from the draw. Bounds 3 and 6 draw 3, 4 or 5; bounds 3
    // and 4 give 3 without a draw.
    if (entry.maxCount - 1 <= entry.minCount)
        return entry.minCount;
    return runtime().random().intInclusive(entry.minCount, entry.maxCount - 1);
}

engine::Routine ControllerClawMachine::SpawnRewards()
{
    engine::Random& random = runtime().random();
    // By index: the table is scene data and stays as it is, but the routine waits between items.
    for (std::size_t i = 0; i < Rewards.size(); ++i) {
        int count = drawItemCount(Rewards[i]);
        for (int item = 0; item < count; ++item) {
            engine::Element* spawn = random.intInclusive(0, 1) == 0 ? spawnPositionL.get() : spawnPositionR.get();
            int x = random.intInclusive(-2, 2);
            int y = -random.intInclusive(1, 3);
            // y lies between -3 and -1, so a throw has a direction even when x is 0. With
            // jumpForce 5, a draw of (1, -2) becomes the impulse (5, -10).
            jump = {static_cast<float>(x), static_cast<float>(y)};
            const MultiDimensionalArray& entry = Rewards[i];
            // Checked again for each item, because an element may be gone after a wait. The break
            // leaves this entry alone, so the log gets one warning for it and the next entry still
            // has its turn.
            if (!entry.rewardPrefab || !rewardsContainer || !spawn) {
                runtime().log().warning("The claw machine cannot throw in entry " + std::to_string(i) +
                                        ": set its rewardPrefab, rewardsContainer, spawnPositionL and "
                                        "spawnPositionR in the scene data.");
                break;
            }
            engine::Element& copy = scene().instantiate(*entry.rewardPrefab, rewardsContainer.get());
            copy.setWorldPosition(spawn->worldPosition());
            copy.setWorldRotation(rewardsContainer->worldRotation());
            if (auto* reward = copy.get<Reward>())
                reward->rewardType = entry.rewardType;
            if (auto* body = copy.get<engine::Rigidbody2D>()) {
                // The element has just been placed and turned, so the body is synced to it before
                // the impulse is applied.
                body->syncFromElement();
                body->addForce(jump * jumpForce, engine::Rigidbody2D::ForceMode::Impulse);
            }
            co_await engine::waitSeconds(waitTime);
        }
    }
}

void ControllerClawMachine::PullReward()
{
    if (turnRunning_)
        return;
    // Set before the charge, so a second pull in the same turn neither pays again nor restarts the
    // claw.
    turnRunning_ = true;
    ClaimPullCost();
    if (clawController)
        clawController->PullingReward();
    if (auto* music = scene().findComponent<shell::myMusic>())
        music->clawMachinePlay();
}

void ControllerClawMachine::ClaimPullCost()
{
    chargeManager({.coins = pullCost, .countFromOldBalance = true});
}

void ControllerClawMachine::countCaught(RewardEnum type)
{
    for (MultiDimensionalArray& entry : Rewards) {
        if (entry.rewardType == type)
            ++entry.rewardAmount;
    }
}

// Changes no counts, so the popup and the claim can each call it. Three Gold and one Gem2 at
// multiplier 2 give 3 * 2 * 1 + 1 * 2 * 3 = 12. An unpriced entry adds nothing and warns on each
// call, but stays quiet if none of its items were caught.
std::int32_t ControllerClawMachine::caughtCoins()
{
    std::int32_t coins = 0;
    for (std::size_t i = 0; i < Rewards.size(); ++i) {
        const MultiDimensionalArray& entry = Rewards[i];
        if (entry.rewardAmount < 1)
            continue;
        std::int32_t price = priceOf(entry.rewardType);
        if (price == 0) {
            runtime().log().warning(std::string(kUnpricedWarning) + std::to_string(i));
            continue;
        }
        coins += entry.rewardAmount * rewardMultiplier * price;
    }
    return coins;
}

void ControllerClawMachine::RewardResults()
{
    if (popupRewardItem)
        popupRewardItem->setLocalPosition({0, 0});
    if (myVFX)
        myVFX->playExplosionRainbow(true);
    std::int32_t coins = caughtCoins();
    // The sum at the multiplier of this moment. DoubleReward goes straight to the claim, so a
    // popup showing 6 is followed by a payment of 12.
    if (rewardTextPopup)
        rewardTextPopup->text = std::to_string(coins);
    // Shown last, with its text in place; from here on awaitsClaim answers true.
    if (popupPanel)
        popupPanel->setActive(true);
}

void ControllerClawMachine::ClaimRewards()
{
    // Nothing caught still claims 0 coins, and the claim sync runs all the same.
    payIntoManager(caughtCoins());
    // Only after the payment, since caughtCoins reads the multiplier; left at 2, it would double
    // the next turn as well.
    rewardMultiplier = 1;
    if (confetiEffect)
        confetiEffect->play();
    if (manager)
        manager->startCountUp();
    ResetGame();
    startRoutine(DelayAction(2.5f));
}

void ControllerClawMachine::ResetGame()
{
    if (popupPanel)
        popupPanel->setActive(false);
    for (MultiDimensionalArray& entry : Rewards)
        entry.rewardAmount = 0;
    if (rewardsContainer) {
        for (engine::Element* item : rewardsContainer->children())
            item->destroy();
    }
    if (clawController)
        clawController->ClawPositionReset();
    turnRunning_ = false;
    // Comes after the loop that empties rewardsContainer, as new items placed there earlier would
    // be destroyed with the old heap.
    startRoutine(SpawnRewards());
}

void ControllerClawMachine::fields(engine::FieldVisitor& v)
{
    v.field("clawController", clawController);
    v.field("Rewards", Rewards);
    v.field("jumpForce", jumpForce);
    v.field("rewardsContainer", rewardsContainer);
    v.field("popupPanel", popupPanel);
    v.field("popupParent", popupParent);
    v.field("popupRewardItem", popupRewardItem);
    v.field("spawnPositionL", spawnPositionL);
    v.field("spawnPositionR", spawnPositionR);
    v.field("pullCostText", pullCostText);
    v.field("rewardTextPopup", rewardTextPopup);
    v.field("totalGoldText", totalGoldText);
    v.field("pullButton", pullButton);
    v.field("confetiEffect", confetiEffect);
    // Run-time state, for the driver and the tests to read.
    v.field("jump", jump);
    v.field("rewardsCollected", rewardsCollected);
    contractFields(v);
}

void ControllerClawMachine::operations(engine::Operations& ops)
{
    ops.add("PullReward", [this] { PullReward(); });
    ops.add("ClaimPullCost", [this] { ClaimPullCost(); });
    ops.add("RewardResults", [this] { RewardResults(); });
    ops.add("ClaimRewards", [this] { ClaimRewards(); });
    ops.add("ResetGame", [this] { ResetGame(); });
    contractOperations(ops);
}

} // namespace ClawMachine
