#pragma once
// Game 3, the drop coin. A coin slides along the top of a board of pins, 13 units a frame between
// minXLimit and maxXLimit; the drop (through the interstitial gate) makes its body dynamic, and Box2D
// carries it through the pins into one of five slots tagged "Slot01" ... "Slot05". The slot it lands
// in pays its base amount x the type's factor (Money 50, gems 2 to 5, Gold 1). Nothing is drawn at
// random: the moment of the drop decides.
//
// Turn: SpawnRewards (once per scene load, 0.1 s between slot displays) enables the drop button and
// starts MoveCoin -> DropCoin (ignored before that, and while a coin falls or waits for its claim) ->
// CoinObject lands (SetRewardIndex) -> RewardResults shows the popup -> ClaimReward pays and
// ResetGame makes a new coin at the start and slides again.
//
// A turn never hangs: the board has walls and a floor, and a coin at rest outside every slot for
// kRestSeconds is counted in the slot below it (nearestSlot).

#include "engine/Element.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/Text.h"
#include "games/common/TurnController.h"
#include "games/dropcoin/DropTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace DropGame {

class ControllerDropCoin final : public games::TurnController, public games::Registered<ControllerDropCoin> {
    PILLOWICK_COMPONENT(ControllerDropCoin)
public:
    using RewardEnum = DropReward;
    static constexpr float kRestSeconds = 3.0f;

    // Scene data.
    std::vector<MultiDimensionalArray> RewardSlots;
    std::vector<engine::Ref<engine::Element>> rewardSpawnPosition;
    engine::Ref<engine::Element> coinObjectPrefab;
    std::int32_t minXLimit = 0;
    std::int32_t maxXLimit = 0;
    engine::Ref<engine::Element> popupPanel;
    engine::Ref<engine::Element> coinContainer;
    engine::Ref<engine::Image> rewardIcon;
    engine::Ref<engine::Button> dropButton;
    engine::Ref<engine::Text> rewardAmount;
    engine::Ref<engine::Text> totalGoldText;
    engine::Ref<engine::Text> dropCostText;
    engine::Ref<engine::ParticleEffect> confetiEffect;
    engine::Ref<engine::AudioSource> slotAudio; // the coin's clink as it drops into a slot

    // Run-time state.
    std::int32_t collectedRewardIndex = 0;
    bool isDrop = false;
    std::string moveDirection = "Left";
    engine::Ref<engine::Element> coinObject;
    std::int32_t collectedGold = 0;

    [[nodiscard]] engine::Routine SpawnRewards();
    [[nodiscard]] engine::Routine MoveCoin();
    // One step of the slide: rounds the coin's x (halves to even), then moves it 13 towards the
    // limit of the current direction, or turns at the limit without moving.
    void slideStep();
    // Start entry.
    void DropCoin();
    void ClaimDropCost();
    void RewardResults();
    void ClaimReward();
    void ResetGame();
    [[nodiscard]] std::int32_t CollectedRewardIndex() const { return collectedRewardIndex; }
    void CollectedRewardIndex(std::int32_t index) { collectedRewardIndex = index; }
    // The clink of a coin dropping into a slot, while the sound switch is on.
    void playSlotClink();
    // The slot whose anchor lies nearest to `worldPoint` (0 when there are no anchors).
    [[nodiscard]] int nearestSlot(engine::Vec2 worldPoint) const;

    [[nodiscard]] bool rewardsSpawned() const { return rewardsSpawned_; }

    void startEntry() override { DropCoin(); }
    void claimEntry() override { ClaimReward(); }
    [[nodiscard]] engine::Element* rewardPopup() const override { return popupPanel.get(); }

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void awake() override;

private:
    [[nodiscard]] const MultiDimensionalArray* slot(int index) const;
    void makeCoin();
    void playRewardEffect(DropReward type);

    std::int32_t dropCost = 0;
    float coinSpeedTime = 0;
    float waitTime = 0.1f;
    engine::Vec2 coinStartPosition{0, 780}; // z is 0: the board is flat
    std::int32_t slideStepSize = 13;
    bool rewardsSpawned_ = false;
};

} // namespace DropGame
