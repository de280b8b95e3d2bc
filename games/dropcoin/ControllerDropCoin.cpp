/*
 * Carries one coin at a time from slide to payout. MoveCoin and DropCoin share isDrop: while it is
 * false the slide sets the coin's position, and once DropCoin sets it the slide ends and the
 * dynamic body moves the coin. The landing slot arrives through collectedRewardIndex, which has to
 * be set before RewardResults and ClaimReward, because both look the slot up again and work out
 * the payout themselves. ClaimReward ends in ResetGame, which replaces the coin and starts the
 * next slide.
 */
#include "games/dropcoin/ControllerDropCoin.h"

#include "core/Cons.h"
#include "core/Pref.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "games/common/TableEntry.h"
#include "games/dropcoin/Reward.h"

#include <cmath>
#include <limits>

namespace DropGame {

namespace {

// Nearest integer, halves to the even neighbour (12.5 -> 12, 13.5 -> 14, -0.5 -> 0).
float roundHalfToEven(float x)
{
    float below = std::floor(x);
    float fraction = x - below;
    if (fraction > 0.5f)
        return below + 1;
    if (fraction < 0.5f)
        return below;
    // Reached only at exactly one half. For 13.5 below is 13, fmod gives 1 and the result is 14;
    // for -0.5 below is -1, fmod gives -1 and the result is 0. Comparing with 0 works for both
    // signs of the remainder.
    return std::fmod(below, 2.0f) == 0 ? below : below + 1;
}

} // namespace

void ControllerDropCoin::awake()
{
    registerAs(*this);
    findSceneParts();
    if (dropCostText)
        dropCostText->text = std::to_string(dropCost);
    // The coin is on the board before the slot displays appear, but DropCoin ignores presses until
    // SpawnRewards sets rewardsSpawned_.
    makeCoin();
    startRoutine(SpawnRewards());
    tellManager(core::Cons::GAME_DROP_COIN);
}

// Callers take a null result to mean that no slot was won, so they must test it before reading the
// record.
const MultiDimensionalArray* ControllerDropCoin::slot(int index) const
{
    return games::entryAt(RewardSlots, index);
}

void ControllerDropCoin::makeCoin()
{
    // Without a template or container coinObject stays null; slideStep then does nothing and
    // DropCoin ignores the start, so no cost is charged.
    if (!coinObjectPrefab || !coinContainer) {
        runtime().log().warning("The drop coin has no coin template or coin container; set coinObjectPrefab and "
                                "coinContainer in the scene data.");
        return;
    }
    engine::Element& coin = scene().instantiate(*coinObjectPrefab, coinContainer.get());
    coin.setActive(true);
    coin.setWorldRotation(coinContainer->worldRotation());
    coin.setLocalPosition(coinStartPosition);
    coinObject = &coin;
}

engine::Routine ControllerDropCoin::SpawnRewards()
{
    for (std::size_t r = 0; r < RewardSlots.size(); ++r) {
        const MultiDimensionalArray& entry = RewardSlots[r];
        // The anchor list may be shorter than RewardSlots; a slot without an anchor gets no
        // display but can still pay, since payouts read RewardSlots alone.
        engine::Element* anchor = r < rewardSpawnPosition.size() ? rewardSpawnPosition[r].get() : nullptr;
        if (entry.rewardPrefab && anchor) {
            engine::Element& display = scene().instantiate(*entry.rewardPrefab, anchor);
            display.setActive(true);
            display.setLocalPosition({0, 0});
            if (auto* reward = display.get<Reward>(); reward && reward->rewardAmountText)
                reward->rewardAmountText->text = std::to_string(entry.rewardAmount);
        }
        // The wait follows every slot, with or without a display, so five slots at the default 0.1
        // s hold the first drop back for about half a second.
        co_await engine::waitSeconds(waitTime);
    }
    rewardsSpawned_ = true;
    if (dropButton)
        dropButton->interactable = true;
    startRoutine(MoveCoin());
}

// Slides the coin until DropCoin sets isDrop. The flag is tested after each wait and before the
// next step, so no step moves the coin once it has been released.
engine::Routine ControllerDropCoin::MoveCoin()
{
    isDrop = false;
    while (!isDrop) {
        slideStep();
        // Both branches suspend; a pass without a wait would keep the loop running and never give
        // DropCoin a chance to end it.
        if (coinSpeedTime > 0)
            co_await engine::waitSeconds(coinSpeedTime);
        else
            co_await engine::nextFrame();
    }
}

void ControllerDropCoin::slideStep()
{
    if (!coinObject)
        return;
    engine::Vec2 position = coinObject->localPosition();
    position.x = roundHalfToEven(position.x);
    // "Left" raises x and any other value lowers it. The limit is tested before the move, so the
    // coin can pass it by less than one step: with maxXLimit 100, x goes from 91 to 104, and the
    // next call only turns the direction.
    if (moveDirection == "Left") {
        if (position.x < static_cast<float>(maxXLimit))
            position.x += static_cast<float>(slideStepSize);
        else
            moveDirection = "Right";
    } else {
        if (position.x > static_cast<float>(minXLimit))
            position.x -= static_cast<float>(slideStepSize);
        else
            moveDirection = "Left";
    }
    coinObject->setLocalPosition(position);
}

void ControllerDropCoin::DropCoin()
{
    // One coin at a time: a start while a coin falls or waits for its claim, or before the slot
    // displays are up and the slide runs, is ignored.
    if (isDrop || !rewardsSpawned_ || !coinObject)
        return;
    if (dropButton)
        dropButton->interactable = false;
    // Set before the body turns dynamic, so the slide stops writing positions that the physics
    // step now works out. It stays set until ResetGame, which blocks a second charge in the same
    // turn.
    isDrop = true;
    ClaimDropCost();
    if (auto* body = coinObject->get<engine::Rigidbody2D>())
        body->setBodyType(engine::Rigidbody2D::BodyType::Dynamic);
}

void ControllerDropCoin::ClaimDropCost()
{
    chargeManager({.coins = dropCost});
    // The charged balance shows at once; the count-up then writes the Manager's label every frame.
    if (manager && totalGoldText)
        totalGoldText->text = std::to_string(manager->totalGold);
}

// Gold and None have no effect of their own here; a missing myVFX skips the effect without
// touching the payout.
void ControllerDropCoin::playRewardEffect(DropReward type)
{
    if (!myVFX)
        return;
    switch (type) {
    case DropReward::Money: myVFX->playMoney(true); break;
    case DropReward::Gem_1_Red: myVFX->playGemRed(true); break;
    case DropReward::Gem_2_Green: myVFX->playGemGreen(true); break;
    case DropReward::Gem_3_Blue: myVFX->playGemBlue(true); break;
    case DropReward::Gem_4_Purple: myVFX->playGemPurple(true); break;
    case DropReward::Gold:
    case DropReward::None: break;
    }
}

void ControllerDropCoin::RewardResults()
{
    collectedGold = 0;
    const MultiDimensionalArray* won = slot(collectedRewardIndex);
    DropReward type = won ? won->rewardType : DropReward::None;
    // A null slot becomes None, whose factor is 0, so the branch that reads won runs only when a
    // slot was found.
    std::int32_t factor = payoutFactor(type);
    if (factor == 0) {
        runtime().log().info("There is no reward for this angle, please check angles");
    } else {
        // A base amount of 10 on a Money slot with rewardMultiplier 2 gives 10 x 2 x 50 = 1000.
        // ClaimReward repeats this product, so a change to one must be made in the other or the
        // popup and the payment differ.
        collectedGold = won->rewardAmount * rewardMultiplier * factor;
        playRewardEffect(type);
    }
    if (rewardAmount)
        rewardAmount->text = std::to_string(collectedGold);
    if (popupPanel)
        popupPanel->setActive(true);
}

// Pays the slot, then prepares the next turn. A slot without a reward still goes through
// payIntoManager with 0, and the turn ends the same way.
void ControllerDropCoin::ClaimReward()
{
    const MultiDimensionalArray* won = slot(collectedRewardIndex);
    if (confetiEffect && won)
        confetiEffect->setTexture(won->confetiIcon);
    std::int32_t factor = payoutFactor(won ? won->rewardType : DropReward::None);
    if (factor == 0) {
        runtime().log().warning("Reward can not be given unless Reward Categorgy selected for this slot... Here reward index: " +
                                std::to_string(collectedRewardIndex));
        payIntoManager(0);
    } else {
        payIntoManager(won->rewardAmount * rewardMultiplier * factor);
    }
    // Reset only after the payment has used it, so a raised multiplier counts for one claim.
    rewardMultiplier = 1;
    if (confetiEffect)
        confetiEffect->play();
    if (manager)
        manager->startCountUp();
    ResetGame();
}

void ControllerDropCoin::ResetGame()
{
    if (popupPanel)
        popupPanel->setActive(false);
    // Must be cleared before MoveCoin and the button come back, because DropCoin ignores starts
    // while it is set.
    isDrop = false;
    if (coinObject)
        coinObject->destroy();
    // Cleared before makeCoin, which may return early; otherwise the reference would still name
    // the destroyed coin.
    coinObject = nullptr;
    makeCoin();
    startRoutine(MoveCoin());
    if (dropButton)
        dropButton->interactable = true;
}

void ControllerDropCoin::playSlotClink()
{
    if (slotAudio && core::Pref::PREF_SETTINGS_MUSIC.read(runtime().prefs()) == 1)
        slotAudio->playOneShot(slotAudio->clip);
}

int ControllerDropCoin::nearestSlot(engine::Vec2 worldPoint) const
{
    int nearest = 0;
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < rewardSpawnPosition.size(); ++i) {
        // Skipping an empty anchor keeps i in step with RewardSlots, so the result can serve as a
        // reward index.
        if (!rewardSpawnPosition[i])
            continue;
        // Slots are columns under the board: the one straight below is the nearest.
        float distance = std::abs(rewardSpawnPosition[i]->worldPosition().x - worldPoint.x);
        // The strict comparison gives a tie to the lower index: with anchors at x -100 and 100, a
        // point at 0 belongs to the first.
        if (distance < best) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

// The strings are the keys of the scene data, so renaming one here means renaming it there too.
void ControllerDropCoin::fields(engine::FieldVisitor& v)
{
    v.field("RewardSlots", RewardSlots);
    v.field("rewardSpawnPosition", rewardSpawnPosition);
    v.field("coinObjectPrefab", coinObjectPrefab);
    v.field("minXLimit", minXLimit);
    v.field("maxXLimit", maxXLimit);
    v.field("popupPanel", popupPanel);
    v.field("coinContainer", coinContainer);
    v.field("rewardIcon", rewardIcon);
    v.field("dropButton", dropButton);
    v.field("rewardAmount", rewardAmount);
    v.field("totalGoldText", totalGoldText);
    v.field("dropCostText", dropCostText);
    v.field("confetiEffect", confetiEffect);
    v.field("slotAudio", slotAudio);
    // Run-time state, for the driver and the tests to read.
    v.field("collectedRewardIndex", collectedRewardIndex);
    v.field("isDrop", isDrop);
    v.field("moveDirection", moveDirection);
    v.field("collectedGold", collectedGold);
    contractFields(v);
}

void ControllerDropCoin::operations(engine::Operations& ops)
{
    ops.add("DropCoin", [this] { DropCoin(); });
    ops.add("ClaimReward", [this] { ClaimReward(); });
    ops.add("ResetGame", [this] { ResetGame(); });
    contractOperations(ops);
}

} // namespace DropGame
