// The slot machine on its real scene: steered and unsteered turns, the reels' step counts, lost
// turns and claims.

#include "GameHarness.h"

#include "engine/ui/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "games/slots/Column.h"
#include "games/slots/ControllerSlotMachine.h"

#include <array>
#include <gtest/gtest.h>

namespace games_test {
namespace {

using SlotMachine::Column;
using SlotMachine::ControllerSlotMachine;

// The band SelectReward maps a draw of 0..99 to.
int bandOf(int draw)
{
    // Upper bounds are inclusive: 20 gives type 1, 21 gives type 2. The bands hold 11, 10, 15, 15,
    // 15, 15 and 19 draws, 100 together. If they drift from SelectReward, steerTo() finds seeds
    // for the wrong type.
    if (draw <= 10) return 0;
    if (draw <= 20) return 1;
    if (draw <= 35) return 2;
    if (draw <= 50) return 3;
    if (draw <= 65) return 4;
    if (draw <= 80) return 5;
    return 6;
}

// The fixture keeps plain pointers to the controller and its three reels, all owned by the loaded
// scene. Tests set reel positions, step bounds and the seed first, and then start a turn.
class SlotsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.load("SlotMachine");
        game.frames(1);
        slots = ControllerSlotMachine::ins();
        ASSERT_NE(slots, nullptr);
        ASSERT_EQ(slots->rows.size(), 3u);
        for (auto& reel : slots->rows)
            reels.push_back(reel.get());
    }

    // Puts a reel on `row` with fixed step bounds [low, high).
    void placeReel(std::size_t index, int row, int low, int high)
    {
        // The row number and the position are set together, since the reel's logic uses one and
        // its picture the other. Row 3 lies at y -450. Bounds of `low` and `low + 1` force exactly
        // `low` steps.
        Column& reel = *reels[index];
        reel.currentSlot = row;
        reel.element().setLocalPosition({0, -Column::yValuePerRow * static_cast<float>(row)});
        reel.minShiftCount = low;
        reel.maxShiftCount = high;
    }
    // Seeds the game so that a steered turn picks slot type `type`.
    void steerTo(int type)
    {
        // The draws are repeated in the game's order: first whether to steer, then which type. The
        // first is true for any value at a chance ratio of 100, but has to be taken so that the
        // second lines up. Call this right before the turn, with that ratio set.
        game.reseed(seedWhere([type](engine::Random& r) {
            int steer = r.intInclusive(0, 99);
            return steer < 100 && bandOf(r.intInclusive(0, 99)) == type;
        }));
    }
    void runTurn()
    {
        slots->CheckResults();
        // At 0.1 s a step, even the 34 steps of the longest chance turn below take 3.4 s, so the
        // reels have stopped and the popup of a win is up when this returns.
        game.seconds(6.0f);
    }
    [[nodiscard]] bool popupShown() const { return game.element("Overlay/RewardPopup").activeSelf(); }
    [[nodiscard]] bool controlsInteractable() const
    {
        return game.element("Game/SpinButton").get<engine::Button>()->interactable &&
               game.element("Game/Lever").get<engine::Button>()->interactable;
    }

    GameHarness game;
    ControllerSlotMachine* slots = nullptr;
    std::vector<Column*> reels;
};

TEST_F(SlotsTest, ReelsShowTheSlotIconsAndThePrizeListIsFilledIn)
{
    // Row i shows type i on each reel. Later tests rely on this when they use a reel's row as an
    // index into SlotTypes.
    for (Column* reel : reels) {
        for (std::size_t i = 0; i < 7; ++i)
            EXPECT_EQ(reel->rowImages[i]->sprite, slots->SlotTypes[i].slotIcon);
    }
    EXPECT_TRUE(game.element("Game/PrizeTable").activeSelf());
    const std::array<int, 7> values{5, 10, 20, 30, 70, 100, 150};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(slots->SlotTypes[i].rewardValue, values[i]);
        EXPECT_EQ(slots->RewardListTable[i].rewardText->text, "=" + std::to_string(values[i]));
        EXPECT_EQ(slots->RewardListTable[i].rewardImages[2]->sprite, slots->SlotTypes[i].slotIcon);
        EXPECT_EQ(slots->RewardListTable[i].rewardCurrencyIcon->sprite, slots->rewardIconGold);
    }
    EXPECT_EQ(game.manager().WHICH_GAME, 2);
}

TEST_F(SlotsTest, ChanceRatioZeroNeverSteersAndAChanceLineUpPaysTheSymbolItShows)
{
    // The steering draw is 0 to 99, so none falls below a ratio of 0.
    slots->chanceRatio = 0;
    for (std::size_t i = 0; i < 3; ++i)
        placeReel(i, 0, 3, 4); // every reel makes exactly three steps: rows 3, 3, 3
    runTurn();
    EXPECT_FALSE(slots->NextSlotSelected());
    for (Column* reel : reels)
        EXPECT_EQ(reel->currentSlot, 3);
    ASSERT_TRUE(popupShown());
    // The index is 3 although no type was selected in advance: on a chance win it follows the row
    // where the reels lined up.
    EXPECT_EQ(slots->NextSlotIndex(), 3);
    EXPECT_EQ(game.element("Overlay/RewardPopup/Card/Amount").get<engine::Text>()->text, "30")
        << "the prize is the value of the symbol the rows show";
    core::Manager& manager = game.manager();
    int before = manager.totalGold;
    manager.claimRewardGeneral();
    EXPECT_EQ(manager.totalGold, before + 30);

    for (int turn = 0; turn < 30; ++turn) {
        // The reels start where the last turn left them. The bounds give 14 to 20, 21 to 27 and 28
        // to 34 steps, seven consecutive counts each, so every row can come up and the reels stop
        // one after another.
        for (std::size_t i = 0; i < 3; ++i)
            placeReel(i, reels[i]->currentSlot, 14 + 7 * static_cast<int>(i), 21 + 7 * static_cast<int>(i));
        runTurn();
        EXPECT_FALSE(slots->NextSlotSelected());
        // A line-up is left to chance here, so a turn without a popup is fine. A win is claimed
        // before the next turn starts.
        if (popupShown()) {
            int shown = slots->SlotTypes[static_cast<std::size_t>(reels[0]->currentSlot)].rewardValue;
            EXPECT_EQ(game.element("Overlay/RewardPopup/Card/Amount").get<engine::Text>()->text, std::to_string(shown));
            before = manager.totalGold;
            manager.claimRewardGeneral();
            EXPECT_EQ(manager.totalGold, before + shown);
        }
    }
}

TEST_F(SlotsTest, ChanceRatioHundredSteersAndWinsEveryTurn)
{
    slots->chanceRatio = 100;
    core::Manager& manager = game.manager();
    // Successive turns begin from different rows, so steering has to work from wherever the
    // previous win stopped.
    for (int turn = 0; turn < 12; ++turn) {
        int before = manager.totalGold;
        runTurn();
        ASSERT_TRUE(slots->NextSlotSelected());
        for (Column* reel : reels)
            EXPECT_EQ(reel->currentSlot, slots->NextSlotIndex());
        ASSERT_TRUE(popupShown()) << "turn " << turn;
        manager.claimRewardGeneral();
        EXPECT_EQ(manager.totalGold, before + slots->SlotTypes[static_cast<std::size_t>(slots->NextSlotIndex())].rewardValue);
        EXPECT_TRUE(controlsInteractable());
    }
}

TEST_F(SlotsTest, SteeredReelCountsItsStepsFromWhereItStands)
{
    struct Case {
        int from;
        int target;
        int shiftLow;
        int expectedSteps;
    };
    // Same row: a full cycle of seven. The worked example: row 5 to 3 with a shift of 23 is 5 + 21.
    const std::array<Case, 4> cases{Case{4, 4, 0, 7}, Case{2, 2, 14, 21}, Case{5, 3, 23, 26}, Case{0, 6, 3, 13}};
    slots->chanceRatio = 100;
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < 3; ++i)
            placeReel(i, c.from, c.shiftLow, c.shiftLow + 1);
        // Seeding comes after the reels are placed and directly before the turn, so the next two
        // draws are the ones searched for.
        steerTo(c.target);
        slots->CheckResults();
        EXPECT_EQ(slots->NextSlotIndex(), c.target);
        // Target and step count are fixed as soon as CheckResults() returns, before any frame
        // runs. One reel is enough to check, as all three have the same start and bounds.
        EXPECT_EQ(reels[0]->randomValue, c.expectedSteps) << c.from << " -> " << c.target;
        // For 26 steps this stops at 2.55 s, inside the last step; the 0.2 s after it passes the
        // end at 2.6 s.
        game.seconds(0.1f * static_cast<float>(c.expectedSteps) - 0.05f);
        EXPECT_FALSE(reels[0]->ColumnStopped()) << "still turning just before its last step ends";
        game.seconds(0.2f);
        EXPECT_TRUE(reels[0]->ColumnStopped());
        EXPECT_EQ(reels[0]->currentSlot, c.target);
        EXPECT_FLOAT_EQ(reels[0]->element().localPosition().y, -150.0f * static_cast<float>(c.target));
        // The popup needs time to appear, and its claim frees the machine for the next case.
        game.seconds(1.0f);
        game.manager().claimRewardGeneral();
    }
}

TEST_F(SlotsTest, LostTurnReEnablesBothControlsWithoutAPopup)
{
    slots->chanceRatio = 0;
    // One, two and three steps from row 0 end on rows 1, 2 and 3, so no line-up is possible.
    placeReel(0, 0, 1, 2);
    placeReel(1, 0, 2, 3);
    placeReel(2, 0, 3, 4);
    slots->CheckResults();
    EXPECT_FALSE(game.element("Game/SpinButton").get<engine::Button>()->interactable);
    EXPECT_FALSE(game.element("Game/Lever").get<engine::Button>()->interactable);
    // At 0.25 s the third reel is in its last step, which ends at 0.3 s. The controls stay off
    // until then, even though the other two reels have stopped.
    game.seconds(0.25f);
    EXPECT_TRUE(slots->GameStarted()) << "the third reel is still turning";
    EXPECT_FALSE(controlsInteractable());
    game.seconds(0.2f);
    EXPECT_FALSE(slots->GameStarted());
    EXPECT_TRUE(controlsInteractable());
    // A popup appears some time after the reels stop, so the test waits before it rules one out.
    game.seconds(1.0f);
    EXPECT_FALSE(popupShown());
}

TEST_F(SlotsTest, DoubledCoinThirtyPaysSixtyWhileThePopupShowedThirty)
{
    slots->chanceRatio = 100;
    steerTo(3);
    runTurn();
    ASSERT_EQ(slots->NextSlotIndex(), 3);
    ASSERT_TRUE(popupShown());
    EXPECT_EQ(game.element("Overlay/RewardPopup/Card/Amount").get<engine::Text>()->text, "30");
    EXPECT_EQ(game.element("Overlay/RewardPopup/Card/Icon").get<engine::Image>()->sprite, slots->rewardIconGold);
    core::Manager& manager = game.manager();
    int before = manager.totalGold;
    manager.claimRewardDoubleGeneral();
    EXPECT_EQ(manager.totalGold, before + 60);
    EXPECT_EQ(manager.claimedGold, 60);
    // The multiplier is back at 1, so the doubling does not carry over to the next prize.
    EXPECT_EQ(slots->rewardMultiplier, 1);
    EXPECT_FALSE(popupShown());
    EXPECT_TRUE(controlsInteractable());
}

TEST_F(SlotsTest, DiamondTypeShowsItsValueButPaysNothing)
{
    // The category is changed before the turn, so both the popup icon and the claim see a diamond
    // prize.
    slots->SlotTypes[2].rewardCategory = SlotMachine::SlotReward::Diamond;
    slots->chanceRatio = 100;
    steerTo(2);
    runTurn();
    ASSERT_TRUE(popupShown());
    EXPECT_EQ(game.element("Overlay/RewardPopup/Card/Icon").get<engine::Image>()->sprite, slots->rewardIconDiamond);
    core::Manager& manager = game.manager();
    int before = manager.totalGold;
    manager.claimRewardGeneral();
    EXPECT_EQ(manager.totalGold, before);
    EXPECT_TRUE(game.log.contains(
        "Reward can not be given unless Reward Categorgy selected for this slot... Here slot index: 2"));
    // The claim pays nothing, yet it still has to end the turn, or the player could not spin
    // again.
    EXPECT_TRUE(controlsInteractable());
}

TEST_F(SlotsTest, SteeredTurnWithoutSlotTypesStillTurnsAndEnds)
{
    slots->SlotTypes.clear();
    slots->chanceRatio = 100;
    runTurn();
    EXPECT_FALSE(slots->GameStarted());
    game.seconds(1.0f);
    // With no types to steer to, the reels may or may not line up. Both endings are accepted, as
    // long as the controls come back.
    if (popupShown())
        game.manager().claimRewardGeneral();
    EXPECT_TRUE(controlsInteractable());
}

TEST_F(SlotsTest, LineUpPlaysTheEffectOfThePrizeValue)
{
    slots->chanceRatio = 100;
    // Type 6 carries the highest value, 150, and this value decides which sound source plays.
    steerTo(6);
    runTurn();
    ASSERT_EQ(slots->NextSlotIndex(), 6);
    const auto& played = game.element("Effects/Audio/Money").get<engine::AudioSource>()->playedClips();
    // Exactly one clip shows that the effect plays once for the line-up, not once for each reel.
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played.front(), "sfx/money");
}

} // namespace
} // namespace games_test
