/*
 * Runs the treasure hunt from key to payout. Enabling the controller deals the first board; AddKey
 * then supplies keys and LootboxSelected spends them, noting each opened reward in
 * selectedRewardIds. The last key starts RewardResults, which totals that list after a pause and
 * opens the popup, and ClaimRewards pays the total and calls ResetGame for the next board.
 * resultsPending_ blocks box clicks from the last key until ResetGame has finished. A reward's
 * lootboxId is the link between the reward list and the board positions.
 */
#include "games/treasure/ControllerTreasureHunt.h"

#include "core/Cons.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Animator.h"
#include "games/treasure/Lootbox.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace TreasureHunt {

namespace {
constexpr std::string_view kOpenState = "Loot Box Open";
constexpr std::string_view kKeyUsed = "KeyUsed";
constexpr std::int32_t kMoneyPrice = 50;
} // namespace

void ControllerTreasureHunt::awake()
{
    registerAs(*this);
    findSceneParts();
    writeKeyCount();
    tellManager(core::Cons::GAME_TREASURE_HUNT);
}

void ControllerTreasureHunt::onEnable()
{
    // The flag is never cleared, so disabling and enabling the controller again keeps the board in
    // play. Later boards come from ResetGame.
    if (boardDealt_)
        return;
    boardDealt_ = true;
    SpawnLootboxes();
    SetLootboxIndexes();
}

// The upper end is inclusive, hence bound - 1. The bound must be at least 1; Shuffle never asks
// with less than 2.
int ControllerTreasureHunt::drawBelow(int bound) { return runtime().random().intInclusive(0, bound - 1); }

void ControllerTreasureHunt::writeKeyCount()
{
    if (keyCountText)
        keyCountText->text = std::to_string(keyCount) + "/" + std::to_string(max_keys);
}

void ControllerTreasureHunt::SpawnLootboxes()
{
    if (!lootboxPrefab) {
        runtime().log().warning("The treasure hunt has no box template; set lootboxPrefab in the scene data.");
        return;
    }
    if (lootboxContainers.size() < LootboxRewards.size())
        runtime().log().warning("The treasure hunt has fewer lootboxContainers than LootboxRewards; the rewards "
                                "without a place are never shown.");
    // With 9 rewards and 6 containers, 6 boxes are made. The shuffle still covers all 9 positions,
    // so which rewards fall on the missing places 6 to 8 changes from board to board.
    std::size_t count = std::min(LootboxRewards.size(), lootboxContainers.size());
    for (std::size_t i = 0; i < count; ++i) {
        engine::Element* container = lootboxContainers[i].get();
        if (!container)
            continue;
        engine::Element& box = scene().instantiate(*lootboxPrefab, container);
        box.setWorldRotation(element().worldRotation());
        box.setLocalPosition({0, 0});
    }
}

void ControllerTreasureHunt::SetLootboxIndexes()
{
    // Starts from 0, 1, 2 and so on, so each position occurs once. Shuffling only swaps entries,
    // which is why later boards can reshuffle the list without filling it again.
    LootboxIndex.resize(LootboxRewards.size());
    for (std::size_t i = 0; i < LootboxIndex.size(); ++i)
        LootboxIndex[i] = static_cast<std::int32_t>(i);
    SetRewardPositions();
}

void ControllerTreasureHunt::SetRewardPositions()
{
    Shuffle(std::span<std::int32_t>(LootboxIndex));
    for (std::size_t i = 0; i < LootboxRewards.size() && i < LootboxIndex.size(); ++i)
        LootboxRewards[i].lootboxId = LootboxIndex[i];
}

void ControllerTreasureHunt::AddKey()
{
    // Opened boxes count against the limit as well as held keys. With 2 held and 2 opened, 4 <= 4
    // lets a fifth in; with 3 held and 2 opened the key is refused.
    if (keyCount + openedLootboxCount <= max_keys - 1) {
        ++keyCount;
        writeKeyCount();
        if (noMoreKeyText)
            noMoreKeyText->setActive(false);
        if (openedLootboxCount + keyCount == max_keys && noMoreKeyLabel)
            noMoreKeyLabel->setActive(false);
    }
    chargeManager({.coins = openBoxCost});
}

engine::Element* ControllerTreasureHunt::boxAt(std::size_t index) const
{
    engine::Element* container = index < lootboxContainers.size() ? lootboxContainers[index].get() : nullptr;
    if (!container)
        return nullptr;
    // ResetGame destroys the old box and spawns its successor in one go, so both can be children
    // for a while; the pending one is passed over.
    for (engine::Element* child : container->children()) {
        if (!child->destroyPending())
            return child;
    }
    return nullptr;
}

engine::Element* ControllerTreasureHunt::markerOf(std::size_t index) const
{
    engine::Element* container = index < lootboxContainers.size() ? lootboxContainers[index].get() : nullptr;
    engine::Element* slot = container ? container->parent() : nullptr;
    return slot ? slot->child(1) : nullptr;
}

bool ControllerTreasureHunt::isOpen(int index) const
{
    // The list holds reward indexes, not positions, so each is translated through lootboxId. If
    // reward 0 lies in box 2 and was opened, only isOpen(2) is true because of it.
    return std::any_of(selectedRewardIds.begin(), selectedRewardIds.end(), [&](std::int32_t id) {
        return id >= 0 && static_cast<std::size_t>(id) < LootboxRewards.size() &&
               LootboxRewards[static_cast<std::size_t>(id)].lootboxId == index;
    });
}

void ControllerTreasureHunt::LootboxSelected(int index)
{
    if (resultsPending_)
        return;
    if (keyCount >= 1) {
        auto reward = std::find_if(LootboxRewards.begin(), LootboxRewards.end(),
                                   [&](const MultiDimensionalRewards& entry) { return entry.lootboxId == index; });
        // Checked before anything is changed, so a click on an open or empty position costs no
        // key.
        if (reward == LootboxRewards.end() || isOpen(index))
            return;
        auto* keyAnimator = keyObject ? keyObject->get<engine::Animator>() : nullptr;
        if (keyAnimator)
            keyAnimator->setBool(kKeyUsed, true);
        ++openedLootboxCount;
        auto position = static_cast<std::size_t>(index);
        if (engine::Element* box = boxAt(position)) {
            if (auto* animator = box->get<engine::Animator>())
                animator->play(kOpenState);
            if (auto* lootbox = box->get<Lootbox>()) {
                if (lootbox->rewardImage)
                    lootbox->rewardImage->sprite = reward->icon;
                if (lootbox->rewardText)
                    lootbox->rewardText->text = std::to_string(reward->rewardAmount);
            }
        }
        if (engine::Element* marker = markerOf(position))
            marker->setActive(true);
        // Stored as an index into LootboxRewards, which RewardResults uses directly to look up
        // type and amount.
        selectedRewardIds.push_back(static_cast<std::int32_t>(reward - LootboxRewards.begin()));
        if (myVFX) {
            switch (reward->rewardType) {
            case RewardEnum::Skull: myVFX->playSkull(); break;
            case RewardEnum::Money: myVFX->playMoney(false); break;
            case RewardEnum::Gold:
            case RewardEnum::None: break;
            }
        }
        --keyCount;
        writeKeyCount();
        if (keyCount > 0) {
            runtime().log().info("Player can continue to open lootboxes");
        } else {
            // Set before the routine starts its two-second wait, so no further box can open during
            // it.
            resultsPending_ = true;
            startRoutine(RewardResults());
            if (noMoreKeyLabel)
                noMoreKeyLabel->setActive(true);
            if (noMoreKeyText)
                noMoreKeyText->setActive(true);
        }
    }
    startRoutine(SetAnimationFalse());
}

engine::Routine ControllerTreasureHunt::SetAnimationFalse()
{
    co_await engine::waitSeconds(1.0f);
    if (auto* keyAnimator = keyObject ? keyObject->get<engine::Animator>() : nullptr)
        keyAnimator->setBool(kKeyUsed, false);
}

engine::Routine ControllerTreasureHunt::RewardResults()
{
    co_await engine::waitSeconds(2.0f);
    // The total is built afresh for each board. Money 3 and Gold 20 give 3 * 50 + 20 = 170; a
    // skull adds nothing.
    boxesTotalGold = 0;
    for (std::int32_t id : selectedRewardIds) {
        const MultiDimensionalRewards& reward = LootboxRewards[static_cast<std::size_t>(id)];
        switch (reward.rewardType) {
        case RewardEnum::Money: boxesTotalGold += reward.rewardAmount * kMoneyPrice; break;
        case RewardEnum::Gold: boxesTotalGold += reward.rewardAmount; break;
        case RewardEnum::Skull:
        case RewardEnum::None:
            runtime().log().warning("Reward can not be given unless Reward Categorgy selected for this slot... Here "
                                    "reward index: " + std::to_string(id));
            break;
        }
    }
    if (myVFX)
        myVFX->playWin();
    if (rewardTextPopup)
        rewardTextPopup->text = std::to_string(boxesTotalGold);
    if (popupPanel)
        popupPanel->setActive(true);
    // Frees the key limit before the claim. After five opened boxes AddKey refuses keys during the
    // wait, but from here on it accepts them for the next board.
    openedLootboxCount = 0;
}

void ControllerTreasureHunt::ClaimRewards()
{
    // The multiplier applies to this claim alone: 170 with a multiplier of 2 pays 340, and the
    // next line sets it back to 1.
    payIntoManager(boxesTotalGold * rewardMultiplier);
    rewardMultiplier = 1;
    if (confetiEffect)
        confetiEffect->play();
    if (manager)
        manager->startCountUp();
    ResetGame();
}

void ControllerTreasureHunt::ResetGame()
{
    if (popupPanel)
        popupPanel->setActive(false);
    // Must be emptied before the rewards move, because isOpen would read leftover indexes through
    // the new positions and report closed boxes as open.
    selectedRewardIds.clear();
    for (std::size_t j = 0; j < lootboxContainers.size(); ++j) {
        if (engine::Element* marker = markerOf(j))
            marker->setActive(false);
        if (engine::Element* box = boxAt(j))
            box->destroy();
    }
    SpawnLootboxes();
    SetRewardPositions();
    // Comes last, so boxes accept clicks again only once the new board is dealt.
    resultsPending_ = false;
}

void ControllerTreasureHunt::fields(engine::FieldVisitor& v)
{
    v.field("LootboxRewards", LootboxRewards);
    v.field("lootboxPrefab", lootboxPrefab);
    v.field("lootboxContainers", lootboxContainers);
    v.field("keyCount", keyCount);
    v.field("popupPanel", popupPanel);
    v.field("keyObject", keyObject);
    v.field("noMoreKeyLabel", noMoreKeyLabel);
    v.field("noMoreKeyText", noMoreKeyText);
    v.field("rewardTextPopup", rewardTextPopup);
    v.field("keyCountText", keyCountText);
    v.field("confetiEffect", confetiEffect);
    // Run-time state, for the driver and the tests to read.
    v.field("selectedRewardIds", selectedRewardIds);
    v.field("LootboxIndex", LootboxIndex);
    v.field("openedLootboxCount", openedLootboxCount);
    v.field("boxesTotalGold", boxesTotalGold);
    contractFields(v);
}

void ControllerTreasureHunt::operations(engine::Operations& ops)
{
    ops.add("AddKey", [this] { AddKey(); });
    ops.add("ClaimRewards", [this] { ClaimRewards(); });
    ops.add("ResetGame", [this] { ResetGame(); });
    ops.addWithArgument("LootboxSelected", [this](std::string_view argument) {
        int index = 0;
        // The whole text must be a number: "3" passes, while an empty text, "3a" or "+3" is
        // rejected with the warning. "-1" does parse, but LootboxSelected finds no reward at that
        // position.
        auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), index);
        if (error != std::errc{} || end != argument.data() + argument.size()) {
            runtime().log().warning("LootboxSelected needs a box position as its argument, not '" +
                                    std::string(argument) + "'");
            return;
        }
        LootboxSelected(index);
    });
    contractOperations(ops);
}

} // namespace TreasureHunt
