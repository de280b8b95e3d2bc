// The fortune wheel on its real scene: the picks, the stop angle, the award lookup, the header and
// the claims, with the pointer's pin contacts delivered by the physics step.

#include "GameHarness.h"

#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "games/wheel/ControllerTurnWheel.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace games_test {
namespace {

using FortuneWheel::ControllerTurnWheel;
using Reward = ControllerTurnWheel::RewardEnum;

// The fixture loads the wheel scene for each test and keeps its controller, whose pieces the tests
// edit to steer the outcome. A turn picks a piece, derives a final angle from it, spins for a
// little over five seconds of game time, then looks up the award and opens the popup. The
// manager's claim calls then pay it. Tests either rig the chances or reseed the random source, and
// both must happen before the turn or pick they are meant to affect.
class WheelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.load("TurnWheel");
        game.frames(1);
        wheel = ControllerTurnWheel::ins();
        ASSERT_NE(wheel, nullptr);
    }

    // Makes the weighted pick land on `target` whatever it draws.
    void aimAt(int target)
    {
        // Selects the weighted pick, since the uniform one ignores the chances. Draws run from 0
        // to 99 and the first piece whose bound is not below the draw wins. For target 3, pieces 0
        // to 2 hold -1, which no draw reaches, and piece 3 holds 99, which takes every draw.
        wheel->controlResultReward = true;
        for (int i = 0; i < 8; ++i)
            wheel->PiecesOfWheel[static_cast<std::size_t>(i)].rewardChance = i < target ? -1 : 99;
    }
    // Runs a whole turn and stops with the reward unclaimed. 5.3 seconds outlast the spin, and the
    // check fails the test if the wheel is still turning.
    void spinTo(int target)
    {
        aimAt(target);
        wheel->TurnWheel();
        game.seconds(5.3f);
        ASSERT_FALSE(wheel->isStarted);
    }
    // The values are cumulative upper bounds, not separate shares, so they should rise from piece
    // to piece.
    void setChances(std::array<int, 8> chances)
    {
        for (std::size_t i = 0; i < 8; ++i)
            wheel->PiecesOfWheel[i].rewardChance = chances[i];
    }
    // Seeds the game so that its next draw from 0..99 is `value`.
    void nextDrawIs(int value)
    {
        // Only the first draw after reseeding is fixed, so the pick under test has to come
        // directly after this call.
        game.reseed(seedWhere([value](engine::Random& r) { return r.intInclusive(0, 99) == value; }));
    }
    [[nodiscard]] int targetOf(float finalAngle) const
    {
        // Whole turns drop out of the final angle, leaving the piece's own angle. Exact comparison
        // works because fmod adds no rounding, and a remainder of -0 still equals 0. Returns -1 if
        // no piece matches.
        float reduced = std::fmod(finalAngle, 360.0f);
        for (std::size_t i = 0; i < 8; ++i) {
            if (std::fmod(wheel->angles()[i], 360.0f) == reduced)
                return static_cast<int>(i);
        }
        return -1;
    }
    [[nodiscard]] std::string text(std::string_view path) const { return game.element(path).get<engine::Text>()->text; }

    GameHarness game;
    ControllerTurnWheel* wheel = nullptr;
};

TEST_F(WheelTest, BuildsEightPiecesUnderTheWheelEachWithItsCategoryIcon)
{
    engine::Element& parent = game.element("Game/WheelArea/Wheel");
    ASSERT_EQ(parent.childCount(), 9u); // the face and eight pieces
    for (int i = 0; i < 8; ++i) {
        engine::Element* piece = parent.find("Piece " + std::to_string(i + 1));
        ASSERT_NE(piece, nullptr);
        // Eight pieces at 45 degrees fill the circle. The element names count from 1 while the
        // list counts from 0.
        EXPECT_FLOAT_EQ(piece->localRotation(), 45.0f * static_cast<float>(i));
        EXPECT_EQ(piece->find("Amount")->get<engine::Text>()->text,
                  std::to_string(wheel->PiecesOfWheel[static_cast<std::size_t>(i)].rewardAmount));
    }
    const std::array<const char*, 8> icons{"shell/gem_purple", "shell/energy", "shell/money", "shell/gem_green",
                                           "shell/gem_blue",   "shell/gem_red", "shell/star", "shell/heart"};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(wheel->PiecesOfWheel[i].rewardIcon, icons[i]) << "piece " << i;
    EXPECT_EQ(text("Game/SpinButton/Cost/Value"), "0");
    EXPECT_EQ(game.manager().WHICH_GAME, 1);
}

TEST_F(WheelTest, UniformPickLandsOnEveryPieceEquallyOften)
{
    wheel->controlResultReward = false;
    setChances({99, 99, 99, 99, 99, 99, 99, 99}); // would always give piece 0 if they were read
    std::array<int, 8> counts{};
    constexpr int kTurns = 4000;
    for (int turn = 0; turn < kTurns; ++turn) {
        wheel->TurnWheel();
        int target = targetOf(wheel->finalAngle);
        ASSERT_GE(target, 0) << wheel->finalAngle;
        ++counts[static_cast<std::size_t>(target)];
        // Cutting the spin short keeps 4000 turns quick; the final angle is already known when
        // TurnWheel returns. The frame lets the routine notice the flag before the next turn.
        wheel->isStarted = false; // the spin routine ends at its next step
        game.frames(1);
    }
    // An even pick gives 500 per piece with a standard deviation of about 21, so 90 leaves more
    // than four deviations of room.
    for (int count : counts)
        EXPECT_NEAR(count, kTurns / 8, 90);
}

TEST_F(WheelTest, WeightedPickFollowsTheCumulativeChances)
{
    setChances({10, 30, 60, 80, 90, 95, 98, 99});
    // Each share is the gap to the previous bound: piece 1 takes draws 11 to 30, which is 20 of
    // 100. Piece 0 gets 11 of 100, because draw 0 counts as well.
    const std::array<double, 8> expected{0.11, 0.20, 0.30, 0.20, 0.10, 0.05, 0.03, 0.01};
    std::array<int, 8> counts{};
    constexpr int kPicks = 20000;
    for (int i = 0; i < kPicks; ++i)
        ++counts[static_cast<std::size_t>(wheel->GetRewardIndex())];
    for (std::size_t i = 0; i < 8; ++i) {
        // Four binomial standard deviations. Piece 0 expects 2200 picks give or take about 177,
        // piece 7 expects 200 give or take about 56.
        double spread = 4 * std::sqrt(kPicks * expected[i] * (1 - expected[i]));
        EXPECT_NEAR(counts[i], kPicks * expected[i], spread) << "piece " << i;
    }
}

TEST_F(WheelTest, CumulativeBoundIsInclusive)
{
    setChances({10, 30, 60, 80, 90, 95, 98, 99});
    // Draw 10 equals the first bound and still belongs to piece 0; 11 is the first draw of piece
    // 1.
    nextDrawIs(10);
    EXPECT_EQ(wheel->GetRewardIndex(), 0);
    nextDrawIs(11);
    EXPECT_EQ(wheel->GetRewardIndex(), 1);
    nextDrawIs(99);
    EXPECT_EQ(wheel->GetRewardIndex(), 7);
}

TEST_F(WheelTest, DrawAboveEveryChanceRepeatsTheLastPick)
{
    // The highest bound is 80, so draws from 81 to 99 match no piece and the stored index stays as
    // it was. The 35 in between moves it to piece 3, the first with a bound of at least 35.
    setChances({10, 20, 30, 40, 50, 60, 70, 80});
    nextDrawIs(90);
    EXPECT_EQ(wheel->GetRewardIndex(), 0) << "the first turn repeats piece 0";
    nextDrawIs(35);
    EXPECT_EQ(wheel->GetRewardIndex(), 3);
    nextDrawIs(81);
    EXPECT_EQ(wheel->GetRewardIndex(), 3);
    EXPECT_EQ(wheel->selectedRewardIndex, 3);
}

TEST_F(WheelTest, TargetSixStopsAtMinusZeroAndAwardsPieceSix)
{
    aimAt(6);
    wheel->TurnWheel();
    // Six, seven or eight full turns backwards. These are whole numbers that a float holds
    // exactly, so a set lookup is enough.
    std::set<float> allowed{-2160.0f, -2520.0f, -2880.0f};
    EXPECT_TRUE(allowed.contains(wheel->finalAngle)) << wheel->finalAngle;
    game.seconds(5.3f);
    EXPECT_FALSE(wheel->isStarted);
    // This comparison accepts -0 as well as 0, so the sign needs its own check.
    EXPECT_EQ(wheel->startAngle, 0.0f);
    EXPECT_TRUE(std::signbit(wheel->startAngle)) << "the remainder keeps the sign of the final angle";
    EXPECT_EQ(wheel->rewardIndex, 6);
    // Only the stored start angle is reduced to one turn; the element itself keeps the full
    // rotation.
    EXPECT_NEAR(game.element("Game/WheelArea/Wheel").localRotation(), wheel->finalAngle, 0.5f);
}

TEST_F(WheelTest, SecondSpinStartsWhereTheFirstStopped)
{
    spinTo(0);
    // The stops lie 45 degrees apart, starting at -90 for piece 0. Piece 3 is therefore at -90 - 3
    // * 45 = -225, and piece 6 at -360, a full turn.
    EXPECT_FLOAT_EQ(wheel->startAngle, -90.0f);
    EXPECT_EQ(wheel->rewardIndex, 0);
    aimAt(3);
    wheel->TurnWheel();
    // The first step of the spin has run: eased 0 puts the wheel at the start angle.
    EXPECT_FLOAT_EQ(game.element("Game/WheelArea/Wheel").localRotation(), -90.0f);
    EXPECT_EQ(std::fmod(wheel->finalAngle, 360.0f), -225.0f);
    game.seconds(5.3f);
    EXPECT_FLOAT_EQ(wheel->startAngle, -225.0f);
    EXPECT_EQ(wheel->rewardIndex, 3);
}

TEST_F(WheelTest, FirstTurnShowsPieceSixInTheHeaderAndLaterTurnsLeaveIt)
{
    engine::Element& icon = game.element("Game/Ribbon/HeaderIcon");
    EXPECT_FALSE(icon.activeSelf());
    // Aiming at piece 2 shows that the star and its amount in the header come from the fixed piece
    // 6 and not from the pick.
    aimAt(2);
    wheel->TurnWheel();
    EXPECT_TRUE(icon.activeSelf());
    EXPECT_EQ(icon.get<engine::Image>()->sprite, "shell/star");
    EXPECT_EQ(text("Game/Ribbon/HeaderText"), "2");
    EXPECT_FALSE(wheel->isFirstSpin());
    game.seconds(5.3f);

    // A text no piece can produce reveals any write to the header. It is checked right after the
    // turn starts, before passing pins change it.
    game.element("Game/Ribbon/HeaderText").get<engine::Text>()->text = "marker";
    wheel->TurnWheel();
    EXPECT_EQ(text("Game/Ribbon/HeaderText"), "marker");
}

TEST_F(WheelTest, PinsPassingThePointerTickItAndTheHeaderEndsOnTheWonPiece)
{
    // The second target starts from where the first stopped, so the header must also end correctly
    // from another start angle.
    for (int target : {5, 1}) {
        aimAt(target);
        wheel->TurnWheel();
        std::set<std::string> shown;
        bool ticked = false;
        auto* pointer = game.element("Game/WheelArea/Pointer").get<engine::Animator>();
        // The frames are stepped singly because the tick flag and the header text change during
        // the spin, and a look at the end alone would miss them. The count equals 5.3 seconds at
        // 60 frames a second.
        for (int frame = 0; frame < 318; ++frame) {
            game.frames(1);
            shown.insert(text("Game/Ribbon/HeaderText"));
            ticked = ticked || pointer->getBool("isPlay");
        }
        EXPECT_TRUE(ticked);
        // The set merges pieces that share an amount, so the bound stays well below eight.
        EXPECT_GE(shown.size(), 4u) << "the header follows the pieces passing the pointer";
        const auto& won = wheel->PiecesOfWheel[static_cast<std::size_t>(target)];
        EXPECT_EQ(text("Game/Ribbon/HeaderText"), std::to_string(won.rewardAmount)) << "target " << target;
        EXPECT_EQ(game.element("Game/Ribbon/HeaderIcon").get<engine::Image>()->sprite, won.rewardIcon);
        game.manager().claimRewardGeneral();
    }
}

TEST_F(WheelTest, DoubledStarPaysEightyWhileThePopupShowedForty)
{
    ASSERT_EQ(wheel->PiecesOfWheel[6].rewardCategory, Reward::Star);
    // The star is worth 20 per unit here, so 2 shows as 40. The popup keeps the single amount, and
    // doubling is applied only when the claim is paid.
    wheel->PiecesOfWheel[6].rewardAmount = 2;
    spinTo(6);
    EXPECT_TRUE(game.element("Overlay/RewardPopup").activeSelf());
    EXPECT_EQ(text("Overlay/RewardPopup/Card/Amount"), "40");
    auto* button = game.element("Game/SpinButton").get<engine::Button>();
    // The spin control stays locked while a reward waits, and the claim unlocks it.
    EXPECT_FALSE(button->interactable);

    core::Manager& manager = game.manager();
    int before = manager.totalGold;
    manager.claimRewardDoubleGeneral();
    EXPECT_EQ(manager.totalGold, before + 80);
    EXPECT_EQ(manager.claimedGold, 80);
    EXPECT_EQ(wheel->rewardMultiplier, 1);
    EXPECT_FALSE(game.element("Overlay/RewardPopup").activeSelf());
    EXPECT_TRUE(button->interactable);
    EXPECT_TRUE(game.log.contains("Rewards multiplier setted as 2"));

    // The second round proves that the doubling does not carry over into the next turn.
    spinTo(6);
    before = manager.totalGold;
    manager.claimRewardGeneral();
    EXPECT_EQ(manager.totalGold, before + 40) << "a normal claim after a doubled one pays the single amount";
}

TEST_F(WheelTest, ATurnIsPaidOnceWhateverClaimsFollowIt)
{
    // A second tap on the claim control, or a doubled reward granted after the plain claim, finds no
    // reward waiting and pays nothing.
    spinTo(6);
    core::Manager& manager = game.manager();
    int before = manager.totalGold;
    int single = wheel->PiecesOfWheel[6].rewardAmount * 20;
    manager.claimRewardGeneral();
    manager.claimRewardGeneral();
    manager.claimRewardDoubleGeneral();
    EXPECT_EQ(manager.totalGold, before + single);
    // The ignored claims leave claimedGold at the amount of the one that paid, instead of
    // resetting it to zero.
    EXPECT_EQ(manager.claimedGold, single);
    EXPECT_TRUE(game.log.contains("No reward is waiting to be claimed; the claim is ignored"));
}

TEST_F(WheelTest, GoldAtPositionTwoShowsFiveHundredAndPaysTen)
{
    // The shown amount follows the position, where piece 2 counts 50 per unit: 10 * 50 = 500. The
    // payment follows the category, and gold pays its plain 10. Changing only the category
    // separates the two rules.
    wheel->PiecesOfWheel[2].rewardCategory = Reward::Gold;
    wheel->PiecesOfWheel[2].rewardAmount = 10;
    spinTo(2);
    EXPECT_EQ(wheel->collectedGold, 500);
    EXPECT_EQ(text("Overlay/RewardPopup/Card/Amount"), "500");
    core::Manager& manager = game.manager();
    int before = manager.totalGold;
    manager.claimRewardGeneral();
    EXPECT_EQ(manager.totalGold, before + 10);
    EXPECT_EQ(manager.claimedGold, 10);
}

TEST_F(WheelTest, PieceWithoutCategoryPaysNothingLogsAndStillEndsTheTurn)
{
    wheel->PiecesOfWheel[4].rewardCategory = Reward::None;
    spinTo(4);
    // The popup still shows four per unit for position 4, since that figure does not depend on the
    // category.
    EXPECT_EQ(text("Overlay/RewardPopup/Card/Amount"), std::to_string(wheel->PiecesOfWheel[4].rewardAmount * 4));
    core::Manager& manager = game.manager();
    int before = manager.totalGold;
    manager.claimRewardGeneral();
    EXPECT_EQ(manager.totalGold, before);
    EXPECT_EQ(manager.claimedGold, 0);
    EXPECT_TRUE(game.log.contains("There is no reward for this angle, please check angles"));
    EXPECT_TRUE(game.element("Game/SpinButton").get<engine::Button>()->interactable);
}

TEST_F(WheelTest, StopPlaysTheEffectOfTheWonPosition)
{
    spinTo(5); // Gem1, the red gem
    EXPECT_TRUE(game.element("Effects/GemRed").activeSelf());
    EXPECT_FALSE(game.element("Effects/GemBlue").activeSelf());
}

TEST_F(WheelTest, ReenteringTheSceneRegistersAndBuildsTheNewController)
{
    // Kept only as the address of the old controller. It is not dereferenced after the scene
    // changes, as that object is gone by then.
    ControllerTurnWheel* first = wheel;
    game.load("SlotMachine");
    game.frames(1);
    EXPECT_EQ(ControllerTurnWheel::ins(), nullptr) << "the destroyed controller counts as none";
    game.load("TurnWheel");
    game.frames(1);
    ControllerTurnWheel* second = ControllerTurnWheel::ins();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(game.runtime().scene().findComponent<ControllerTurnWheel>(), second);
    // The face and eight pieces again: the new wheel is built once and nothing is left over from
    // the first visit.
    EXPECT_EQ(game.element("Game/WheelArea/Wheel").childCount(), 9u);
    // The first-turn flag and the start angle belong to the controller, so a new scene starts them
    // afresh.
    EXPECT_TRUE(second->isFirstSpin());
    EXPECT_EQ(second->startAngle, 0.0f);
    (void)first;
}

} // namespace
} // namespace games_test
