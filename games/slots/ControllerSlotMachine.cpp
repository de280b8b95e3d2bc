/*
 * Runs a slot turn from the pull to the claim. CheckResults locks the pull controls and decides
 * whether the turn is steered onto a symbol; SpinSlots charges the price and starts the reels,
 * which read that decision from here. From then on update waits for the reels to stop, and either
 * unlocks the controls or opens the reward popup. ClaimReward ends a winning turn by paying and
 * unlocking. nextSlotIndex carries the symbol through the whole turn, so it must not change
 * between the line-up and the claim.
 */
#include "games/slots/ControllerSlotMachine.h"

#include "core/Cons.h"
#include "engine/Runtime.h"
#include "games/common/TableEntry.h"
#include "games/slots/Column.h"

#include <string>

namespace SlotMachine {

void ControllerSlotMachine::awake()
{
    // Reels reach this controller through ins(), and show their icons once it is registered.
    registerAs(*this);
    findSceneParts();
    if (currentCoinsText && manager)
        currentCoinsText->text = std::to_string(manager->totalGold);
    if (priceText)
        priceText->text = std::to_string(pullCost);
    if (showRewardListTable)
        RewardTableSettings();
    tellManager(core::Cons::GAME_SLOT_MACHINE);
}

// The callers test the result for null before they use it, and new ones should do the same.
const MultiDimensionalArray* ControllerSlotMachine::slotType(int index) const
{
    return games::entryAt(SlotTypes, index);
}

// Empty entries are skipped, so a machine without reels counts as stopped.
bool ControllerSlotMachine::allReelsStopped() const
{
    for (const auto& reel : rows) {
        if (reel && !reel->ColumnStopped())
            return false;
    }
    return true;
}

void ControllerSlotMachine::RewardTableSettings()
{
    if (rewardTablePanel)
        rewardTablePanel->setActive(true);
    // Stops at the shorter of the two lists, so surplus symbols or surplus table rows are left as
    // the scene has them.
    for (std::size_t i = 0; i < SlotTypes.size() && i < RewardListTable.size(); ++i) {
        const MultiDimensionalArray& type = SlotTypes[i];
        RewarTable& row = RewardListTable[i];
        for (auto& image : row.rewardImages) {
            if (image)
                image->sprite = type.slotIcon;
        }
        // A reward value of 30 reads "=30".
        if (row.rewardText)
            row.rewardText->text = "=" + std::to_string(type.rewardValue);
        if (row.rewardCurrencyIcon) {
            if (type.rewardCategory == RewardEnum::Diamond)
                row.rewardCurrencyIcon->sprite = rewardIconDiamond;
            else if (type.rewardCategory == RewardEnum::Coin)
                row.rewardCurrencyIcon->sprite = rewardIconGold;
        }
    }
}

// The controls go off before the draw, to keep a second pull out of a running turn. They come back
// in update after a miss, or in GiveReward after a claim.
void ControllerSlotMachine::CheckResults()
{
    if (pullHandle)
        pullHandle->interactable = false;
    if (pullButton)
        pullButton->interactable = false;
    int draw = runtime().random().intInclusive(0, 99);
    // The draw runs from 0 to 99, so chanceRatio is a percentage: 30 steers on draws 0 to 29, 0
    // does not steer at all, and 100 always does.
    if (draw < chanceRatio) {
        nextSlotSelected = true;
        SelectReward();
    } else {
        // An unsteered turn can still line up by chance, and update pays it like a steered one.
        nextSlotSelected = false;
        SpinSlots();
    }
}

// Picks the symbol by weight. Out of 100 draws, index 0 takes 11 (0 to 10), index 1 takes 10,
// indexes 2 to 5 take 15 each, and index 6 takes the remaining 19 (81 to 99). The bounds are
// cumulative, so moving one changes the share of both neighbours.
void ControllerSlotMachine::SelectReward()
{
    int draw = runtime().random().intInclusive(0, 99);
    if (draw <= 10)
        nextSlotIndex = 0;
    else if (draw <= 20)
        nextSlotIndex = 1;
    else if (draw <= 35)
        nextSlotIndex = 2;
    else if (draw <= 50)
        nextSlotIndex = 3;
    else if (draw <= 65)
        nextSlotIndex = 4;
    else if (draw <= 80)
        nextSlotIndex = 5;
    else
        nextSlotIndex = 6;
    SpinSlots();
}

void ControllerSlotMachine::SpinSlots()
{
    // Tested before the charge, so a call during a running turn costs nothing.
    if (!allReelsStopped())
        return;
    chargeManager({.coins = pullCost});
    // Tells update that a turn is open; without it, reels at rest would be judged as a result.
    gameStarted = true;
    for (auto& reel : rows) {
        if (reel)
            reel->StartRotating();
    }
}

void ControllerSlotMachine::update()
{
    if (!gameStarted || !allReelsStopped())
        return;
    // Cleared first, so that a result is judged once and not again in the next frame.
    gameStarted = false;
    const Column* first = rows.empty() ? nullptr : rows.front().get();
    // Needs at least one reel, no empty entries, and the same row on all: 3, 3, 3 lines up, while
    // 3, 3, 4 does not.
    bool lineUp = first != nullptr;
    for (const auto& reel : rows) {
        if (!first || !reel || reel->currentSlot != first->currentSlot)
            lineUp = false;
    }
    if (!lineUp) {
        ActivatePullButtons();
        return;
    }
    // Three equal rows pay the symbol they show, whether the turn was steered onto it or not.
    if (slotType(first->currentSlot))
        nextSlotIndex = first->currentSlot;
    const MultiDimensionalArray* won = slotType(nextSlotIndex);
    if (myVFX && won) {
        // The effect follows the reward value, not the symbol's index, so a value changed in the
        // scene data to one not listed here plays no effect.
        switch (won->rewardValue) {
        case 5: myVFX->playGemRed(true); break;
        case 10: myVFX->playGemGreen(true); break;
        case 20: myVFX->playGemBlue(true); break;
        case 30: myVFX->playGemPurple(true); break;
        case 70: myVFX->playElectic(); break;
        case 100: myVFX->playStars(); break;
        case 150: myVFX->playMoney(true); break;
        default: break;
        }
    }
    startRoutine(RewardPopup(nextSlotIndex));
}

// The amount comes from the index passed in, but the icon from nextSlotIndex as it stands after
// the wait. They agree as long as no new turn picks a symbol in between, which the locked pull
// controls prevent.
engine::Routine ControllerSlotMachine::RewardPopup(int rewardIndex)
{
    co_await engine::waitSeconds(seconds);
    if (const MultiDimensionalArray* picked = slotType(nextSlotIndex); picked && rewardImagePopup) {
        if (picked->rewardCategory == RewardEnum::Diamond)
            rewardImagePopup->sprite = rewardIconDiamond;
        else if (picked->rewardCategory == RewardEnum::Coin)
            rewardImagePopup->sprite = rewardIconGold;
    }
    if (const MultiDimensionalArray* shown = slotType(rewardIndex); shown && rewardTextPopup)
        rewardTextPopup->text = std::to_string(shown->rewardValue);
    if (popupPanel)
        popupPanel->setActive(true);
}

void ControllerSlotMachine::ClaimReward()
{
    // Without an entry for the symbol, the confetti keeps the texture it had.
    const MultiDimensionalArray* won = slotType(nextSlotIndex);
    if (confetiEffect) {
        if (won && won->rewardCategory == RewardEnum::Diamond)
            confetiEffect->setTexture(rewardTextureDiamond);
        else if (won && won->rewardCategory == RewardEnum::Coin)
            confetiEffect->setTexture(rewardTextureGold);
        confetiEffect->play();
    }
    if (popupPanel)
        popupPanel->setActive(false);
    GiveReward();
}

void ControllerSlotMachine::GiveReward()
{
    const MultiDimensionalArray* won = slotType(nextSlotIndex);
    if (won && won->rewardCategory == RewardEnum::Coin) {
        // The multiplier applies here and not in the popup: a reward of 30 with a multiplier of 2
        // pays 60.
        payIntoManager(won->rewardValue * rewardMultiplier);
    } else {
        runtime().log().warning(
            "Reward can not be given unless Reward Categorgy selected for this slot... Here slot index: " +
            std::to_string(nextSlotIndex));
        payIntoManager(0); // nothing won: the claim is 0 coins
    }
    // Reset after the payment, so that a multiplier counts for one claim.
    rewardMultiplier = 1;
    if (manager)
        manager->startCountUp();
    ActivatePullButtons();
}

// Undoes the lock set by CheckResults; each path that ends a turn has to come through here, or the
// machine stays locked.
void ControllerSlotMachine::ActivatePullButtons()
{
    if (pullHandle)
        pullHandle->interactable = true;
    if (pullButton)
        pullButton->interactable = true;
}

// The strings are the keys under which the fields are visited, so renaming one also means changing
// the data that uses it.
void ControllerSlotMachine::fields(engine::FieldVisitor& v)
{
    v.field("SlotTypes", SlotTypes);
    v.field("showRewardListTable", showRewardListTable);
    v.field("rewardTablePanel", rewardTablePanel);
    v.field("RewardListTable", RewardListTable);
    v.field("chanceRatio", chanceRatio);
    v.field("rows", rows);
    v.field("popupPanel", popupPanel);
    v.field("rewardIconGold", rewardIconGold);
    v.field("rewardIconDiamond", rewardIconDiamond);
    v.field("priceText", priceText);
    v.field("currentCoinsText", currentCoinsText);
    v.field("rewardTextPopup", rewardTextPopup);
    v.field("rewardImagePopup", rewardImagePopup);
    v.field("pullButton", pullButton);
    v.field("pullHandle", pullHandle);
    v.field("confetiEffect", confetiEffect);
    v.field("rewardTextureGold", rewardTextureGold);
    v.field("rewardTextureDiamond", rewardTextureDiamond);
    // Run-time state, for the driver and the tests to read.
    v.field("nextSlotIndex", nextSlotIndex);
    v.field("nextSlotSelected", nextSlotSelected);
    v.field("gameStarted", gameStarted);
    contractFields(v);
}

// The entries capture this, so they must not be called after the controller is gone.
void ControllerSlotMachine::operations(engine::Operations& ops)
{
    ops.add("CheckResults", [this] { CheckResults(); });
    ops.add("ClaimReward", [this] { ClaimReward(); });
    contractOperations(ops);
}

} // namespace SlotMachine
