#pragma once
// Game 5, the claw machine. A heap of reward items is thrown into the box from two points; the player
// steers the claw (ClawController) and pulls. The claw drops with its arms opening, stops at its first
// contact, closes, rises to its rest height and counts, for one second, every item inside its catch
// area ("clawInside"); each caught item pays its type's price. Physics decides the catch: the only
// draws in code are the item counts and the throws.
//
// A turn: PullReward (from the interstitial gate) -> ClaimPullCost -> the claw's descent, closing and
// rise -> RewardResults (popup) -> ClaimRewards or DoubleReward -> ResetGame (a new board) -> the pull
// button comes back 2.5 s later. A pull while a turn runs is ignored: one descent at a time.

#include "engine/Element.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/Text.h"
#include "games/claw/ClawTypes.h"
#include "games/common/TurnController.h"

#include <cstdint>
#include <vector>

namespace ClawMachine {

class ClawController;

class ControllerClawMachine final : public games::TurnController, public games::Registered<ControllerClawMachine> {
    PILLOWICK_COMPONENT(ControllerClawMachine)
public:
    using RewardEnum = ClawMachine::RewardEnum;

    // Scene data.
    engine::Ref<ClawController> clawController;
    std::vector<MultiDimensionalArray> Rewards;
    float jumpForce = 0;
    engine::Ref<engine::Element> rewardsContainer;
    engine::Ref<engine::Element> popupPanel;
    engine::Ref<engine::Element> popupParent;
    engine::Ref<engine::Element> popupRewardItem;
    engine::Ref<engine::Element> spawnPositionL;
    engine::Ref<engine::Element> spawnPositionR;
    engine::Ref<engine::Text> pullCostText;
    engine::Ref<engine::Text> rewardTextPopup;
    engine::Ref<engine::Text> totalGoldText;
    engine::Ref<engine::Button> pullButton;
    engine::Ref<engine::ParticleEffect> confetiEffect;

    // Run-time state.
    engine::Vec2 jump;              // the last throw direction (z is always 0)
    bool rewardsCollected = false;  // the claw is back up: counting may run

    // Start entry, charge step, results, claim entry, board reset.
    void PullReward();
    void ClaimPullCost();
    void RewardResults();
    void ClaimRewards();
    void ResetGame();
    [[nodiscard]] engine::Routine SpawnRewards();
    [[nodiscard]] engine::Routine DelayAction(float delayTime);
    void DoDelayAction(float delayTime) { startRoutine(DelayAction(delayTime)); }
    [[nodiscard]] bool RewardsCollected() const { return rewardsCollected; }
    void RewardsCollected(bool value) { rewardsCollected = value; }

    // A caught item of `type`: every table entry of that type counts it.
    void countCaught(RewardEnum type);
    // The items of a board drawn for an entry: minCount .. maxCount - 1, or minCount when the bounds
    // leave no range (equal, or maxCount below minCount).
    [[nodiscard]] int drawItemCount(const MultiDimensionalArray& entry);
    // Whether a pull has started and its claim has not yet reset the board.
    [[nodiscard]] bool turnRunning() const { return turnRunning_; }

    void startEntry() override { PullReward(); }
    void claimEntry() override { ClaimRewards(); }
    [[nodiscard]] engine::Element* rewardPopup() const override { return popupPanel.get(); }

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void awake() override;
    void onEnable() override;

private:
    // Coins for the caught items at the current multiplier; warns for each unpriced entry that
    // caught something.
    [[nodiscard]] std::int32_t caughtCoins();

    std::int32_t pullCost = 0;
    float waitTime = 0.08f;
    bool firstEnabled_ = false;
    bool turnRunning_ = false;
};

} // namespace ClawMachine
