// The claw machine on its real scene and real physics, headless with fixed seeds: the heap's counts,
// steering, pulls that always end in a result, counting, prices, the claim and the new board.

#include "GameHarness.h"

#include "engine/physics/Collider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/claw/ClawController.h"
#include "games/claw/ControllerClawMachine.h"
#include "games/claw/Reward.h"
#include "games/claw/UIProfileController.h"
#include "shell/myMusic.h"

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

// Plays the claw game's loaded scene by calling its controllers directly and stepping frames, then
// reads the popup, the balance and the board. A full turn runs PullReward, frames until the popup
// shows, then a claim, which clears the board and throws a new heap; several tests skip the pull
// and feed countCaught and RewardResults instead. Tests that need a heap in the box or a usable
// pull button first let 3 s pass. The fixture's pointers belong to the scene, and the reward table
// they lead to may be rewritten freely by a test.
class ClawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.load("ClawMachine");
        game.frames(1);
        claw = ControllerClawMachine::ins();
        // A fatal failure here ends SetUp, and gtest then skips the test body, so no test runs on
        // a null controller.
        ASSERT_NE(claw, nullptr);
        ASSERT_NE(claw->clawController.get(), nullptr);
        arm = claw->clawController.get();
    }

    // Items already marked for destruction are left out, so a count taken just after a reset does
    // not mix the old heap with the new. The pointers are raw: fetch them again after a claim or
    // reset, which destroys the items.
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
        // The popup is tested before a frame is run, so a popup left from an earlier turn returns
        // true at once without any pull being played. Claim the last result before calling this
        // again.
        for (int frame = 0; frame < 20 * 60 && !popupShown(); ++frame)
            game.frames(1);
        return popupShown();
    }
    // A type with no item on the board has no key. Callers keep a non-const copy and read it with
    // [], which gives 0 for such a type.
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
        // Borrowed from the current table, so Rewards must not be empty. Assigning a list of
        // entry() calls to Rewards works because the list is complete before the old table is
        // replaced.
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
    // The two waits stop 0.1 s short of the 2.5 s limit and then pass it by 0.1 s, which leaves
    // room for the frame already run in SetUp.
    game.seconds(2.4f);
    EXPECT_FALSE(pull->interactable);
    game.seconds(0.2f);
    EXPECT_TRUE(pull->interactable);
    game.seconds(2.0f);
    std::map<RewardEnum, int> counts = countsByType();
    for (const MultiDimensionalArray& entry : claw->Rewards) {
        EXPECT_GE(counts[entry.rewardType], entry.minCount);
        // The maximum is exclusive, except that the minimum wins when the bounds are equal or
        // reversed: 3 / 3 gives a limit of 4, which with the check above allows just 3. Two
        // entries of one type would add up in counts and break this check.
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

TEST_F(ClawTest, TheClawsTriggersAreThickerThanItsMoveBetweenTwoPhysicsSteps)
{
    // A physics step comes at most two frames after the last, and the claw moves 15 units a frame.
    for (const char* path : {"Game/Machine/Claw/Tip", "Game/Machine/FloorStop"}) {
        auto* trigger = game.element(path).get<engine::BoxCollider2D>();
        ASSERT_NE(trigger, nullptr) << path;
        EXPECT_TRUE(trigger->isTrigger) << path;
        // With 15 units a frame and two frames between physics steps the claw can travel 30 units
        // unseen. A thinner trigger could be crossed without a contact.
        EXPECT_GT(trigger->size.y, 2 * ClawController::kVerticalStep) << path;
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
        // The seed has to be set before ResetGame, which draws the new counts.
        game.reseed(seed);
        claw->ResetGame();
        game.seconds(1.5f);
        std::map<RewardEnum, int> counts = countsByType();
        goldCounts.insert(counts[RewardEnum::Gold]);
        EXPECT_EQ(counts[RewardEnum::Gem1], 3);
        EXPECT_EQ(counts[RewardEnum::Gem2], 4);
    }
    // Checks both ends of the range: 2, 3 and 4 must each turn up among the twelve seeds, and 5
    // must not.
    EXPECT_EQ(goldCounts, (std::set<int>{2, 3, 4}));
}

TEST_F(ClawTest, SteeringMovesThirteenAFrameAndTestsTheBoundBeforeMoving)
{
    arm->xMinValue = -250;
    arm->ControlButtons("Left");
    game.frames(1);
    EXPECT_FLOAT_EQ(clawPosition().x, -13);
    game.frames(30);
    // Nineteen steps of 13 reach -247, still above -250, so the twentieth goes to -260 and the
    // remaining frames of the 31 move nothing.
    EXPECT_FLOAT_EQ(clawPosition().x, -260) << "-247 is above the bound, so one more step";
    arm->ControlButtonPointUp();
    arm->ControlButtons("Up");
    arm->ControlButtons("Right");
    game.frames(2);
    // Two steps back from -260; the "Up" before it neither moved the claw nor blocked "Right".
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
        // Runs from -260 to 234 in strides of two steering steps.
        float x = -260.0f + 26.0f * static_cast<float>(position);
        arm->element().setLocalPosition({x, arm->startPositionY});
        ASSERT_TRUE(pullToTheResult()) << "the pull at x " << x << " hung";
        EXPECT_FALSE(arm->isPull);
        // Without the claim the popup would stay up and the next round would pass without a pull.
        game.manager().claimRewardGeneral();
        game.seconds(3.0f);
    }
}

TEST_F(ClawTest, ASecondPullWhileATurnRunsIsIgnoredAndTheArmsEndWhereTheyStarted)
{
    game.seconds(3.0f);
    engine::Element& leftArm = *arm->clawArmL;
    engine::Element& rightArm = *arm->clawArmR;
    claw->PullReward();
    game.frames(9);
    // One step inside PullReward plus nine frames makes ten steps of one degree.
    EXPECT_FLOAT_EQ(leftArm.localRotation(), -10) << "the left arm opens clockwise: a step at once, then one a frame";
    EXPECT_FLOAT_EQ(rightArm.localRotation(), 10);
    for (engine::Element* moveButton : {arm->clawMoveButtonL.get(), arm->clawMoveButtonR.get()})
        EXPECT_FALSE(moveButton->get<engine::Button>()->interactable) << "the move buttons ignore touches";
    EXPECT_FALSE(claw->pullButton->interactable);
    float before = clawPosition().y;
    claw->PullReward();
    game.frames(1);
    // Had the second call started a descent of its own, the claw would be 30 units lower.
    EXPECT_FLOAT_EQ(clawPosition().y, before - 15) << "one descent, 15 units a step";
    ASSERT_TRUE(pullToTheResult()) << "the ignored pull still lets the first one end";
    EXPECT_NEAR(leftArm.localRotation(), 0, 1e-3);
    EXPECT_NEAR(rightArm.localRotation(), 0, 1e-3);
    // Just a lower limit, so a last upward step that ends above the start height passes.
    EXPECT_GE(clawPosition().y, arm->startPositionY) << "back at its rest height";
    EXPECT_EQ(arm->grabAudio->playedClips().size(), 1u) << "one clunk at the one contact";
    EXPECT_EQ(game.component<shell::myMusic>().clawMachineMove->playedClips().size(), 1u) << "one motor sound";
}

TEST_F(ClawTest, EachTypePaysItsPriceAndUnpricedTypesWarnAndPayNothing)
{
    game.seconds(3.0f);
    struct Case {
        RewardEnum type;
        const char* shown;
    };
    const Case cases[] = {{RewardEnum::None, "0"}, {RewardEnum::Gold, "1"}, {RewardEnum::Energy, "0"},
                          {RewardEnum::Gem1, "4"}, {RewardEnum::Gem2, "3"},   {RewardEnum::Gem3, "2"},
                          {RewardEnum::Gem4, "5"}, {RewardEnum::Life, "0"},   {RewardEnum::Star, "50"}};
    for (const Case& priced : cases) {
        // The tested type sits at index 1, the index the expected warning names. Gold at index 0
        // is priced and gives no warning of its own.
        claw->Rewards = {entry(RewardEnum::Gold, 0, 0), entry(priced.type, 0, 0)};
        claw->Rewards.front().rewardAmount = 0;
        claw->countCaught(priced.type);
        (void)game.log.take();
        claw->RewardResults();
        // For Gold both entries match the caught item, so the popup shows 1 + 1 = 2.
        EXPECT_EQ(popupText(), priced.type == RewardEnum::Gold ? "2" : priced.shown)
            << "type " << static_cast<int>(priced.type);
        bool warned = false;
        for (const engine::LogLine& line : game.log.take())
            warned |= line.text == "Reward can not be given unless Reward Categorgy selected for this slot... Here "
                                   "reward index: 1";
        EXPECT_EQ(warned, std::string(priced.shown) == "0") << "type " << static_cast<int>(priced.type);
        game.manager().claimRewardGeneral();
    }
}

TEST_F(ClawTest, ThreeStarsAndTwoGemsShow158AndTheDoubledClaimCredits316)
{
    game.seconds(3.0f);
    for (int i = 0; i < 3; ++i)
        claw->countCaught(RewardEnum::Star);
    for (int i = 0; i < 2; ++i)
        claw->countCaught(RewardEnum::Gem1);
    claw->RewardResults();
    // 3 x 50 + 2 x 4 = 158.
    EXPECT_EQ(popupText(), "158");
    core::Manager& manager = game.manager();
    int before = manager.totalGold;
    std::size_t syncs = game.http.countTo("getCoins.php");
    manager.claimRewardDoubleGeneral();
    EXPECT_EQ(manager.totalGold, before + 316);
    EXPECT_EQ(manager.claimedGold, 316);
    // Back to 1, or the next claim would be doubled too.
    EXPECT_EQ(claw->rewardMultiplier, 1);
    EXPECT_EQ(game.http.countTo("getCoins.php"), syncs + 1);

    // Two entries of one type both count a caught item.
    claw->Rewards = {entry(RewardEnum::Star, 0, 0), entry(RewardEnum::Star, 0, 0)};
    claw->countCaught(RewardEnum::Star);
    claw->RewardResults();
    EXPECT_EQ(popupText(), "100");
}

TEST_F(ClawTest, AnItemInTheCatchAreaCountsOnceAndOnlyWhileTheClawCounts)
{
    game.seconds(3.0f);
    claw->Rewards = {claw->Rewards.front()};
    Reward& item = *items().front();
    // The item's type must match the one entry kept in the table, or the catch would add nothing
    // to it.
    item.rewardType = RewardEnum::Gold;
    // Dropped into the closed claw's cup, where it rests on the fingers.
    item.element().setWorldPosition(arm->clawInside->toWorld({0, -100}));
    item.element().setWorldRotation(0);
    arm->ActivateInSideCollider(true);
    game.frames(30);
    EXPECT_EQ(claw->Rewards.front().rewardAmount, 0) << "counted before the claw came back up";
    // The item must stay unmarked while the claw is not counting, since a marked one would be
    // passed over later.
    EXPECT_FALSE(item.collisitonDetected);
    // Set by hand in place of a finished pull. The item is already inside the area by now, so
    // counting cannot depend on the moment of entry.
    claw->rewardsCollected = true;
    game.frames(60);
    EXPECT_TRUE(item.collisitonDetected);
    EXPECT_EQ(claw->Rewards.front().rewardAmount, 1);
    game.frames(60);
    EXPECT_EQ(claw->Rewards.front().rewardAmount, 1) << "an item stays in the catch area: counted once";
}

TEST_F(ClawTest, TheClaimClearsTheBoardPutsTheClawBackAndThrowsANewHeap)
{
    game.seconds(3.0f);
    // From the right bound, next to the throw-in point where the new heap starts to fall.
    arm->ControlButtons("Right");
    // Twenty steps of 13 reach 260; the other five frames show that the bound holds.
    game.frames(25);
    arm->ControlButtonPointUp();
    ASSERT_FLOAT_EQ(clawPosition().x, 260);
    ASSERT_TRUE(pullToTheResult());
    // A Ref turns false once its element is destroyed, where a raw pointer would dangle.
    std::vector<engine::Ref<engine::Element>> oldBoard;
    for (Reward* item : items())
        oldBoard.emplace_back(&item->element());
    ASSERT_FALSE(oldBoard.empty());
    game.manager().claimRewardGeneral();
    game.frames(1);
    for (const auto& item : oldBoard)
        EXPECT_FALSE(item) << "an item of the old board is still there";
    EXPECT_FALSE(popupShown());
    EXPECT_FLOAT_EQ(clawPosition().x, 0);
    EXPECT_FLOAT_EQ(clawPosition().y, arm->startPositionY);
    EXPECT_FALSE(arm->clawInside->get<engine::Collider2D>()->enabled());
    EXPECT_TRUE(arm->clawMoveButtonL->get<engine::Button>()->interactable);
    for (const MultiDimensionalArray& entry : claw->Rewards)
        EXPECT_EQ(entry.rewardAmount, 0);
    auto* pull = claw->pullButton.get();
    game.seconds(2.4f);
    EXPECT_FALSE(pull->interactable);
    game.seconds(0.2f);
    EXPECT_TRUE(pull->interactable) << "the pull button is back 2.5 s after the claim";
    EXPECT_GE(items().size(), 13u) << "a new heap";
    for (Reward* item : items()) {
        engine::Vec2 at = item->element().localPosition();
        EXPECT_TRUE(at.x > -450 && at.x < 450 && at.y > -420 && at.y < 100)
            << "an item of the new heap at " << at.x << ", " << at.y;
    }
}

TEST_F(ClawTest, AnEmptyCatchShowsAndPaysZeroAndStillSyncs)
{
    game.seconds(3.0f);
    claw->Rewards.clear();
    // Clearing the table does not touch the items already in the box; the reset removes them and
    // has no entry to throw from.
    claw->ResetGame();
    game.frames(1);
    ASSERT_TRUE(items().empty());
    ASSERT_TRUE(pullToTheResult()) << "an empty box: the claw goes down to the floor stop and back";
    EXPECT_EQ(popupText(), "0");
    core::Manager& manager = game.manager();
    int before = manager.totalGold;
    std::size_t syncs = game.http.countTo("getCoins.php");
    manager.claimRewardGeneral();
    EXPECT_EQ(manager.totalGold, before);
    EXPECT_EQ(manager.claimedGold, 0);
    // The exchange is counted against the number before the claim, so earlier requests do not
    // matter.
    EXPECT_EQ(game.http.countTo("getCoins.php"), syncs + 1);
}

TEST_F(ClawTest, TheProfileFilterShowsTheElementsOfEntriesThatPutItemsOnTheBoard)
{
    engine::Element& shown = game.runtime().scene().root().createChild("Shown");
    engine::Element& hidden = game.runtime().scene().root().createChild("Hidden");
    // Entries and profile elements pair up by index. The heap is not thrown again here, so the
    // filter has to judge by the table's bounds: 0 / 3 can put items on the board, 0 / 0 cannot.
    claw->Rewards = {entry(RewardEnum::Gold, 0, 3), entry(RewardEnum::Star, 0, 0)};
    auto& filter = game.component<ClawMachine::UIProfileController>();
    filter.UIProfileElements = {engine::Ref<engine::Element>(&shown), engine::Ref<engine::Element>(&hidden)};
    // Starts in the opposite state to the expected one, so a filter that does nothing fails.
    shown.setActive(false);
    filter.SetActiveElements();
    EXPECT_TRUE(shown.activeSelf());
    EXPECT_FALSE(hidden.activeSelf());
}

} // namespace
} // namespace games_test
