// The claw machine on its real scene and real physics, headless with fixed seeds: the heap's counts,
// steering, pulls that always end in a result, counting, prices, the claim and the new board.

#include "GameHarness.h"

#include "engine/physics/Collider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/claw/ClawController.h"
#include "games/claw/ControllerClawMachine.h"
#include "games/claw/Reward.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace games_test {
namespace {

using ClawMachine::ClawController;
using ClawMachine::ControllerClawMachine;
using ClawMachine::MultiDimensionalArray;
using ClawMachine::Reward;
using ClawMachine::RewardEnum;

class ClawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.load("ClawMachine");
        game.frames(1);
        claw = ControllerClawMachine::ins();
        ASSERT_NE(claw, nullptr);
        ASSERT_NE(claw->clawController.get(), nullptr);
        arm = claw->clawController.get();
    }

    [[nodiscard]] std::vector<Reward*> items() const
    {
        std::vector<Reward*> found;
        for (engine::Element* child : claw->rewardsContainer->children()) {
            if (auto* reward = child->get<Reward>(); reward && !child->destroyPending())
                found.push_back(reward);
        }
        return found;
    }
    [[nodiscard]] bool popupShown() const { return game.element("Overlay/RewardPopup").activeSelf(); }
    [[nodiscard]] std::string popupText() const
    {
        return game.element("Overlay/RewardPopup/Card/Amount").get<engine::Text>()->text;
    }
    [[nodiscard]] engine::Vec2 clawPosition() const { return arm->element().localPosition(); }
    // Pulls and runs until the popup shows; false if it has not after 20 s of play.
    [[nodiscard]] bool pullToTheResult()
    {
        claw->PullReward();
        for (int frame = 0; frame < 20 * 60 && !popupShown(); ++frame)
            game.frames(1);
        return popupShown();
    }
    [[nodiscard]] std::map<RewardEnum, int> countsByType() const
    {
        std::map<RewardEnum, int> counts;
        for (Reward* item : items())
            ++counts[item->rewardType];
        return counts;
    }
    // A table of Gold entries on the coin template, with the given bounds.
    [[nodiscard]] MultiDimensionalArray entry(RewardEnum type, int minCount, int maxCount) const
    {
        MultiDimensionalArray made;
        made.rewardType = type;
        made.rewardPrefab = claw->Rewards.front().rewardPrefab;
        made.minCount = minCount;
        made.maxCount = maxCount;
        return made;
    }

    GameHarness game{3};
    ControllerClawMachine* claw = nullptr;
    ClawController* arm = nullptr;
};

TEST_F(ClawTest, TheHeapIsThrownInAndThePullButtonWaitsTwoAndAHalfSeconds)
{
    EXPECT_EQ(game.manager().WHICH_GAME, 5);
    EXPECT_EQ(game.element("Game/Deck/PullButton/Cost/Value").get<engine::Text>()->text, "0");
    auto* pull = game.element("Game/Deck/PullButton").get<engine::Button>();
    game.seconds(2.4f);
    EXPECT_FALSE(pull->interactable);
    game.seconds(0.2f);
    EXPECT_TRUE(pull->interactable);
    game.seconds(2.0f);
    std::map<RewardEnum, int> counts = countsByType();
    for (const MultiDimensionalArray& entry : claw->Rewards) {
        EXPECT_GE(counts[entry.rewardType], entry.minCount);
        EXPECT_LT(counts[entry.rewardType], std::max(entry.maxCount, entry.minCount + 1));
    }
    // The heap settles inside the box, below the claw.
    for (Reward* item : items()) {
        engine::Vec2 at = item->element().localPosition();
        EXPECT_GT(at.x, -450);
        EXPECT_LT(at.x, 450);
        EXPECT_GT(at.y, -420);
        EXPECT_LT(at.y, 100) << "an item rests high in the box";
    }
}

TEST_F(ClawTest, ItemCountsAreDrawnFromMinToMaxMinusOne)
{
    // Bounds 2 / 5 draw 2, 3 or 4; equal bounds draw the bound; a maximum below the minimum draws
    // the minimum.
    game.seconds(3.0f);
    claw->Rewards = {entry(RewardEnum::Gold, 2, 5), entry(RewardEnum::Gem1, 3, 3), entry(RewardEnum::Gem2, 4, 1)};
    std::set<int> goldCounts;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        game.reseed(seed);
        claw->ResetGame();
        game.seconds(1.5f);
        std::map<RewardEnum, int> counts = countsByType();
        goldCounts.insert(counts[RewardEnum::Gold]);
        EXPECT_EQ(counts[RewardEnum::Gem1], 3);
        EXPECT_EQ(counts[RewardEnum::Gem2], 4);
    }
    EXPECT_EQ(goldCounts, (std::set<int>{2, 3, 4}));
}

TEST_F(ClawTest, SteeringMovesThirteenAFrameAndTestsTheBoundBeforeMoving)
{
    arm->xMinValue = -250;
    arm->ControlButtons("Left");
    game.frames(1);
    EXPECT_FLOAT_EQ(clawPosition().x, -13);
    game.frames(30);
    EXPECT_FLOAT_EQ(clawPosition().x, -260) << "-247 is above the bound, so one more step";
    arm->ControlButtonPointUp();
    arm->ControlButtons("Up");
    arm->ControlButtons("Right");
    game.frames(2);
    EXPECT_FLOAT_EQ(clawPosition().x, -234);
    arm->ControlButtons("Sideways");
    EXPECT_EQ(arm->moveDirection, "Right");
    arm->ControlButtonPointUp();
    game.frames(2);
    EXPECT_FLOAT_EQ(clawPosition().x, -234);
}

TEST_F(ClawTest, APullAtEachOfTwentyPositionsEndsInAResult)
{
    game.seconds(3.0f);
    for (int position = 0; position < 20; ++position) {
        float x = -260.0f + 26.0f * static_cast<float>(position);
        arm->element().setLocalPosition({x, arm->startPositionY});
        ASSERT_TRUE(pullToTheResult()) << "the pull at x " << x << " hung";
        EXPECT_FALSE(arm->isPull);
        game.manager().claimRewardGeneral();
        game.seconds(3.0f);
    }
}

} // namespace
} // namespace games_test
