#pragma once
// Game 6, the treasure hunt. A board of closed boxes hides a shuffled set of rewards, reward i in box
// position LootboxIndex[i]. Every pass through the interstitial gate gives one key (AddKey), up to five
// keys held plus boxes opened on the board; each box opened spends one key and shows what it hid. The
// last key spent ends the board: two seconds later the opened rewards are totalled (Money x 50, Gold
// x 1, anything else 0 with a warning) and the reward popup shows the total; the claim pays it and
// deals a new, reshuffled board. Keys still held carry over to the next board.
//
// Board layout (scene data): box position i is lootboxContainers[i]; its box is the container's
// child 0; the container's parent has a child 1, a marker shown while box i is open. The controls of
// the boxes call LootboxSelected with their position.
//
// Between the last key and the next board no box opens: the board is being paid, so a box opened then
// would use a key carried over for the next board and pay on this one. A box already open and a
// position that hides no reward are ignored too.

#include "engine/Element.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/Text.h"
#include "games/common/TurnController.h"
#include "games/treasure/TreasureTypes.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace TreasureHunt {

class ControllerTreasureHunt final : public games::TurnController,
                                     public games::Registered<ControllerTreasureHunt> {
    PILLOWICK_COMPONENT(ControllerTreasureHunt)
public:
    using RewardEnum = TreasureReward;

    // Scene data.
    std::vector<MultiDimensionalRewards> LootboxRewards;
    engine::Ref<engine::Element> lootboxPrefab;
    std::vector<engine::Ref<engine::Element>> lootboxContainers;
    std::int32_t keyCount = 0;
    engine::Ref<engine::Element> popupPanel;
    engine::Ref<engine::Element> keyObject;
    engine::Ref<engine::Element> noMoreKeyLabel;
    engine::Ref<engine::Element> noMoreKeyText;
    engine::Ref<engine::Text> rewardTextPopup;
    engine::Ref<engine::Text> keyCountText;
    engine::Ref<engine::ParticleEffect> confetiEffect;

    // Run-time state.
    std::vector<std::int32_t> selectedRewardIds;
    std::vector<std::int32_t> LootboxIndex;
    std::int32_t openedLootboxCount = 0;
    std::int32_t boxesTotalGold = 0;

    // Start entry and charge step: one more key, while keys plus opened boxes stay within five.
    void AddKey();
    void ClaimRewards();
    void LootboxSelected(int index);
    void SpawnLootboxes();
    void SetLootboxIndexes();
    void SetRewardPositions();
    void ResetGame();
    [[nodiscard]] engine::Routine RewardResults();
    [[nodiscard]] engine::Routine SetAnimationFalse();

    // Forward Fisher-Yates on the game's random source.
    template<class T>
    void Shuffle(std::span<T> array);

    // Whether the board's last key has been spent and its results not yet claimed.
    [[nodiscard]] bool resultsPending() const { return resultsPending_; }
    [[nodiscard]] std::int32_t maxKeys() const { return max_keys; }

    void startEntry() override { AddKey(); }
    void claimEntry() override { ClaimRewards(); }
    [[nodiscard]] engine::Element* rewardPopup() const override { return popupPanel.get(); }

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void awake() override;
    void onEnable() override;

private:
    [[nodiscard]] int drawBelow(int bound);
    void writeKeyCount();
    // The box now standing in position `index` (a box being destroyed no longer counts), or null.
    [[nodiscard]] engine::Element* boxAt(std::size_t index) const;
    [[nodiscard]] engine::Element* markerOf(std::size_t index) const;
    [[nodiscard]] bool isOpen(int index) const;

    std::int32_t max_keys = 5;
    std::int32_t openBoxCost = 0;
    bool boardDealt_ = false;
    bool resultsPending_ = false;
};

template<class T>
void ControllerTreasureHunt::Shuffle(std::span<T> array)
{
    if (array.size() < 2)
        return;
    for (std::size_t i = 0; i + 1 < array.size(); ++i) {
        auto j = i + static_cast<std::size_t>(drawBelow(static_cast<int>(array.size() - i)));
        std::swap(array[i], array[j]);
    }
}

} // namespace TreasureHunt
