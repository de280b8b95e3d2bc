// The drop coin on its real scene and real Box2D: the slide, the set-up, landings at every part of
// the slide, pricing, the rest rule and the guards of the turn.

#include "DropCoinTable.h"

#include "core/Pref.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/dropcoin/CoinObject.h"
#include "games/dropcoin/Reward.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace games_test {
namespace {

using DropGame::ControllerDropCoin;
using DropGame::DropReward;
using Body = engine::Rigidbody2D::BodyType;

// Each test gets its own harness and a scene whose set-up the table's constructor has already
// waited for, so a test body starts with the coin on the slide and the drop open.
class DropCoinTest : public ::testing::Test {
protected:
    [[nodiscard]] ControllerDropCoin& controller() const { return table.controller(); }
    [[nodiscard]] std::string popupAmount() const
    {
        return game.element("Overlay/RewardPopup/Card/Amount").get<engine::Text>()->text;
    }
    [[nodiscard]] bool dropEnabled() const { return game.element("Game/DropButton").get<engine::Button>()->interactable; }
    [[nodiscard]] Body coinBody() const { return table.coin().get<engine::Rigidbody2D>()->bodyType; }
    [[nodiscard]] std::size_t knocks() const
    {
        return game.element("Sound/WoodHit").get<engine::AudioSource>()->playedClips().size();
    }
    // Lands the coin in slot `index` as its trigger would.
    void landIn(int index) { table.coin().get<DropGame::CoinObject>()->SetRewardIndex(index); }

    // Must stay declared before the table: members are built in this order, and the table loads
    // its scene on the harness while it is being built.
    GameHarness game;
    DropCoinTable table{game};
};

// One run of slideStep() from startX. The length of xs sets how many steps are taken, and
// finalDirection is compared after the last of them.
struct SlideCase {
    float startX;
    const char* direction;
    int minX;
    int maxX;
    std::vector<float> xs; // after each step
    const char* finalDirection;
};

// Calls slideStep() by hand to check its rounding and turning. "Left" raises x here and "Right"
// lowers it. From 12.5 the step starts at 12 and gives 25, where rounding halves up would give 26.
// From -1.5 with a lower limit of -1, x becomes -2, which is past the limit, so that step only
// turns; the next gives 11, and the last turns again.
TEST_F(DropCoinTest, SlideStepsThirteenRoundsHalvesToEvenAndTurnsAtTheLimits)
{
    const SlideCase cases[] = {
        // Up to the limit, one step to turn without moving, then back.
        {0, "Left", -26, 26, {13, 26, 26, 13}, "Right"},
        {0, "Right", -26, 26, {-13, -26, -26, -13}, "Left"},
        // Halves go to the even integer before the comparison: 26.5 -> 26 is still below 27.
        {26.5f, "Left", -27, 27, {39, 39, 26}, "Right"},
        {12.5f, "Left", -100, 100, {25}, "Left"},
        {13.5f, "Left", -100, 100, {27}, "Left"},
        {-0.5f, "Right", -100, 100, {-13}, "Right"},
        {-1.5f, "Right", -1, 1, {-2, 11, 11}, "Right"},
    };
    ControllerDropCoin& drop = controller();
    drop.isDrop = true; // keep the scene's own slide out of the way
    game.frames(1);
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.startX) + " " + c.direction);
        table.coin().setLocalPosition({c.startX, 780});
        drop.moveDirection = c.direction;
        drop.minXLimit = c.minX;
        drop.maxXLimit = c.maxX;
        std::vector<float> seen;
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            drop.slideStep();
            seen.push_back(table.coin().localPosition().x);
        }
        // Whole numbers of this size are exact in a float, so the two lists can be compared
        // without a tolerance.
        EXPECT_EQ(seen, c.xs);
        EXPECT_EQ(drop.moveDirection, c.finalDirection);
    }
}

TEST_F(DropCoinTest, TheSceneSlideMovesThirteenAFrameBetweenItsLimits)
{
    const ControllerDropCoin& drop = controller();
    EXPECT_EQ(table.coin().localPosition().y, 780) << "the coin starts above the board";
    // The extremes start beyond any board position, so the first frame replaces both.
    float low = 1e9f;
    float high = -1e9f;
    float previous = table.coin().localPosition().x;
    for (int frame = 0; frame < 300; ++frame) {
        game.frames(1);
        float x = table.coin().localPosition().x;
        // The step that turns the coin at a limit leaves x unchanged, so standing still is
        // accepted besides a move of 13.
        EXPECT_TRUE(std::abs(x - previous) == 13 || x == previous) << "frame " << frame;
        low = std::min(low, x);
        high = std::max(high, x);
        previous = x;
    }
    // Equality needs the limits to lie on the coin's grid of 13. Off the grid the slide would
    // overshoot, as it reaches 39 with a limit of 27 in the cases above.
    EXPECT_EQ(low, static_cast<float>(drop.minXLimit));
    EXPECT_EQ(high, static_cast<float>(drop.maxXLimit));
    EXPECT_EQ(coinBody(), Body::Kinematic) << "the coin only falls once dropped";
}

TEST(DropCoinSetUp, SlotDisplaysComeOneByOneOnceAndOnlyThenTheDropButton)
{
    GameHarness game;
    game.load("DropCoin");
    // Looks the anchors up by path on each call, so it still counts correctly after the scene has
    // been loaded again further down.
    auto displays = [&game] {
        int count = 0;
        for (int slot = 1; slot <= 5; ++slot)
            count += static_cast<int>(game.element("Game/Board/Slots/Slot" + std::to_string(slot) + "/Anchor").childCount());
        return count;
    };
    auto* button = game.element("Game/DropButton").get<engine::Button>();
    std::vector<int> shown;
    for (int step = 0; step < 5; ++step) {
        // Counted before the wait, so the first value belongs to the moment after loading: one
        // display is up at once and the fifth 0.4 s later. The button is still closed then and
        // open by 0.5 s.
        shown.push_back(displays());
        EXPECT_FALSE(button->interactable) << "step " << step;
        game.seconds(0.1f);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(button->interactable);
    // Each display shows its slot's base amount: Money 1 reads "1", not what it pays.
    auto& drop = *ControllerDropCoin::ins();
    for (std::size_t slot = 0; slot < 5; ++slot) {
        engine::Element* display = drop.rewardSpawnPosition[slot]->child(0);
        // Fatal, because the next line goes through the pointer.
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->get<DropGame::Reward>()->rewardAmountText->text, std::to_string(drop.RewardSlots[slot].rewardAmount));
    }
    // The profile filter shows the "COINS" mark of the Gold slot only.
    for (std::size_t slot = 0; slot < 5; ++slot) {
        // The scene's own entries decide which marks are expected, so moving the Gold slot in the
        // scene needs no change here.
        bool gold = drop.RewardSlots[slot].rewardType == DropReward::Gold;
        EXPECT_EQ(game.element("Game/Board/Slots/Slot" + std::to_string(slot + 1) + "/Coins").activeSelf(), gold) << slot;
    }
    EXPECT_EQ(game.element("Game/DropButton/Cost/Value").get<engine::Text>()->text, "0");
    EXPECT_EQ(game.manager().WHICH_GAME, 3);

    // A turn remakes the coin only.
    DropCoinTable table(game);
    // The table has just loaded the scene anew, so `button` and `drop` from above belong to the
    // earlier load. Landing and claiming end a turn without a fall. The 30 frames after it are the
    // half second in which the set-up put up its five displays, so a second round would push the
    // count past 5.
    table.coin().get<DropGame::CoinObject>()->SetRewardIndex(2);
    game.manager().claimRewardGeneral();
    game.frames(30);
    EXPECT_EQ(displays(), 5);
}

// Plays forty whole turns with real falls, from one end of the slide to the other, and checks the
// controller's slot, the popup and the credited coins against the place where the coin came to
// lie.
TEST_F(DropCoinTest, ACoinDroppedAtFortySlidePositionsLandsInASlotAndPaysIt)
{
    // The knocks counted below are recorded only while this setting is on.
    core::Pref::PREF_SETTINGS_MUSIC.write(game.prefs, 1);
    const ControllerDropCoin& drop = controller();
    int steps = (drop.maxXLimit - drop.minXLimit) / 13;
    std::vector<int> landedIn(5, 0);
    int bouncing = 0;
    int spinning = 0;
    for (int i = 0; i < 40; ++i) {
        // Spreads the 40 starts evenly over the slide, with i = 0 at the lower limit and i = 39 at
        // the upper. Rounding to whole steps keeps x on the slide's grid, without which slideTo()
        // would not find it. With limits of -26 and 26 there are 4 steps, and i = 20 gives 2.05,
        // so 2 steps and x 0.
        int x = drop.minXLimit + 13 * static_cast<int>(std::lround(static_cast<double>(i) * steps / 39));
        SCOPED_TRACE("slide x " + std::to_string(x));
        ASSERT_TRUE(table.slideTo(x));
        std::int32_t before = game.manager().totalGold;
        // The played clips add up over the turns, so each fall is compared with the count just
        // before it.
        std::size_t knocksBefore = knocks();
        DropCoinTable::Fall fall = table.dropAndWait();
        ASSERT_TRUE(fall.landed) << "the turn hangs";
        EXPECT_LT(fall.restingAt.y, DropCoinTable::kSlotTop) << "landed inside a slot, not counted from rest";
        int slot = DropCoinTable::slotAt(fall.restingAt.x);
        // The slot is worked out a second time from the resting x and the walls, independently of
        // the trigger that told the controller.
        EXPECT_EQ(drop.collectedRewardIndex, slot);
        EXPECT_EQ(popupAmount(), std::to_string(table.payOf(slot)));
        EXPECT_GT(knocks(), knocksBefore) << "every fall knocks on some pin";
        // A bool adds 0 or 1, so these two count falls with at least one bounce and falls that
        // turned more than 90 degrees in total.
        bouncing += fall.bounces > 0;
        spinning += fall.turnedDegrees > 90;
        game.manager().claimRewardGeneral();
        EXPECT_EQ(game.manager().totalGold, before + table.payOf(slot));
        EXPECT_EQ(game.manager().claimedGold, table.payOf(slot));
        ++landedIn[static_cast<std::size_t>(slot)];
        game.frames(1);
        EXPECT_EQ(coinBody(), Body::Kinematic) << "a new coin waits on the slide";
        EXPECT_EQ(table.coin().localPosition().y, 780);
    }
    // A coin may glance off the pins along a wall, but nearly all bounce and spin on the way down.
    EXPECT_GE(bouncing, 36);
    EXPECT_GE(spinning, 36);
    for (int count : landedIn)
        EXPECT_GT(count, 0) << "every slot can be reached";
}

// An entry's type and amount with the amount the popup must show, so 10 of Gem_1_Red at factor 2
// shows 20.
struct PriceCase {
    DropReward type;
    std::int32_t amount;
    std::int32_t shown;
};

// Lands the coin by hand, which skips the fall and leaves only the pricing: six prices, each
// claimed once plainly and once doubled.
TEST_F(DropCoinTest, EachTypePaysAmountTimesItsFactorAndDoublesOnTheDoubleClaim)
{
    const PriceCase cases[] = {
        {DropReward::Money, 1, 50},       {DropReward::Gold, 7, 7},          {DropReward::Gem_1_Red, 10, 20},
        {DropReward::Gem_2_Green, 10, 30}, {DropReward::Gem_3_Blue, 10, 40}, {DropReward::Gem_4_Purple, 10, 50},
    };
    for (const PriceCase& c : cases) {
        for (bool doubled : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + (doubled ? " doubled" : ""));
            // Slot 0 is overwritten for each case, so the prices do not depend on what the scene
            // puts there.
            controller().RewardSlots[0].rewardType = c.type;
            controller().RewardSlots[0].rewardAmount = c.amount;
            controller().DropCoin();
            std::int32_t before = game.manager().totalGold;
            landIn(0);
            EXPECT_EQ(popupAmount(), std::to_string(c.shown)) << "the popup shows the single amount";
            if (doubled)
                game.manager().claimRewardDoubleGeneral();
            else
                game.manager().claimRewardGeneral();
            std::int32_t paid = doubled ? 2 * c.shown : c.shown;
            EXPECT_EQ(game.manager().totalGold, before + paid);
            EXPECT_EQ(game.manager().claimedGold, paid);
            // Back at 1 after either claim; a 2 left over from a doubled claim would double the
            // next turn as well.
            EXPECT_EQ(controller().rewardMultiplier, 1);
            // Gives the new coin a frame to take its place before the next round lands it.
            game.frames(1);
        }
    }
}

TEST_F(DropCoinTest, AMoneySlotOfOneShowsFiftyAndDoublesToAHundred)
{
    int money = 0;
    // The bound is tested first, so an index of 5 ends the loop without reading past the slots.
    // Unlike the pricing test, this one uses an entry as the scene has it: 1 x 50, then 2 x 50.
    while (money < 5 && controller().RewardSlots[static_cast<std::size_t>(money)].rewardType != DropReward::Money)
        ++money;
    ASSERT_LT(money, 5) << "the scene has a Money slot";
    ASSERT_EQ(controller().RewardSlots[static_cast<std::size_t>(money)].rewardAmount, 1);
    controller().DropCoin();
    std::int32_t before = game.manager().totalGold;
    landIn(money);
    EXPECT_EQ(popupAmount(), "50");
    game.manager().claimRewardDoubleGeneral();
    EXPECT_EQ(game.manager().totalGold, before + 100);
    EXPECT_EQ(game.manager().claimedGold, 100);
}

TEST_F(DropCoinTest, ANoneSlotShowsZeroLogsAndCreditsNothingButTheTurnEnds)
{
    controller().RewardSlots[1].rewardType = DropReward::None;
    controller().DropCoin();
    std::int32_t before = game.manager().totalGold;
    landIn(1);
    EXPECT_EQ(popupAmount(), "0");
    // A turn that pays nothing still waits for its claim, and the claim is what opens the drop
    // button again.
    game.manager().claimRewardGeneral();
    EXPECT_EQ(game.manager().totalGold, before);
    EXPECT_EQ(game.manager().claimedGold, 0);
    bool toldNoReward = false;
    bool warnedAtClaim = false;
    // Searches the whole log, so other lines and their order do not matter. The texts are compared
    // in full, spelling included, so rewording either message in the game means changing it here
    // too.
    for (const auto& line : game.log.lines()) {
        toldNoReward |= line.text == "There is no reward for this angle, please check angles";
        warnedAtClaim |= line.text == "Reward can not be given unless Reward Categorgy selected for this slot... Here "
                                      "reward index: 1";
    }
    EXPECT_TRUE(toldNoReward);
    EXPECT_TRUE(warnedAtClaim);
    EXPECT_TRUE(dropEnabled()) << "the board is reset for the next drop";
}

TEST_F(DropCoinTest, ASecondSlotContactAfterTheLandingIsIgnored)
{
    controller().DropCoin();
    auto* coin = table.coin().get<DropGame::CoinObject>();
    auto* slot2 = game.element("Game/Board/Slots/Slot2").get<engine::Collider2D>();
    auto* slot3 = game.element("Game/Board/Slots/Slot3").get<engine::Collider2D>();
    // Calls the trigger handler directly to fix the order of the contacts. Slot2 is index 1, so a
    // second contact that got through would change the index to 2.
    coin->onTriggerEnter(*slot2);
    ASSERT_TRUE(coin->collisitonDetected);
    EXPECT_EQ(controller().collectedRewardIndex, 1);
    std::string shown = popupAmount();
    coin->onTriggerEnter(*slot3);
    EXPECT_EQ(controller().collectedRewardIndex, 1);
    EXPECT_EQ(popupAmount(), shown);
}

TEST_F(DropCoinTest, ACoinAtRestOutsideEverySlotIsCountedInTheNearestAfterThreeSeconds)
{
    // 234 is 18 steps of 13 from 0, and it lies between the walls at 112 and 336, which makes
    // index 3 the expected slot.
    ASSERT_TRUE(table.slideTo(234));
    controller().DropCoin();
    // Held in mid-board, as if wedged: no gravity, no motion.
    auto* body = table.coin().get<engine::Rigidbody2D>();
    // Both are needed: without gravity alone the coin would keep the speed it already has and
    // drift on.
    body->gravityScale = 0;
    body->setVelocity({0, 0});
    // 2.8 s and then 0.4 s put one check on either side of the three seconds, at 2.8 s and 3.2 s.
    game.seconds(2.8f);
    EXPECT_FALSE(table.popupShown());
    game.seconds(0.4f);
    ASSERT_TRUE(table.popupShown());
    EXPECT_EQ(controller().collectedRewardIndex, 3) << "x 234 is above the fourth slot";
}

TEST_F(DropCoinTest, AStartWhileACoinFallsOrWaitsForItsClaimIsIgnored)
{
    controller().DropCoin();
    game.seconds(0.3f);
    // The address is kept so the checks below can tell the same coin from a remade one.
    engine::Element* falling = &table.coin();
    controller().DropCoin();
    game.seconds(0.1f);
    EXPECT_EQ(&table.coin(), falling);
    EXPECT_EQ(coinBody(), Body::Dynamic);
    // A coin put back on the slide would be at 780 again.
    EXPECT_LT(table.coin().localPosition().y, 700) << "still falling, not taken back to the slide";
    EXPECT_FALSE(dropEnabled());
    game.seconds(6);
    ASSERT_TRUE(table.popupShown());
    std::int32_t landedIn = controller().collectedRewardIndex;
    // The second kind of early start: the coin has landed and the popup waits, so neither the slot
    // nor the coin may change.
    controller().DropCoin();
    game.seconds(1);
    EXPECT_TRUE(table.popupShown());
    EXPECT_EQ(controller().collectedRewardIndex, landedIn);
    EXPECT_EQ(&table.coin(), falling);
}

// Works without a DropCoinTable, whose constructor would wait until the displays are up. The start
// has to come straight after loading.
TEST(DropCoinSetUp, AStartBeforeTheSlotDisplaysAreUpIsIgnored)
{
    GameHarness game;
    game.load("DropCoin");
    auto& drop = *ControllerDropCoin::ins();
    drop.DropCoin();
    // Longer than the whole set-up, so a start that was merely put off until the displays were up
    // would show as well.
    game.seconds(0.8f);
    EXPECT_FALSE(drop.isDrop);
    EXPECT_EQ(drop.coinObject->get<engine::Rigidbody2D>()->bodyType, Body::Kinematic);
    EXPECT_EQ(drop.coinObject->localPosition().y, 780);
}

TEST_F(DropCoinTest, PinsKnockAndTheSlotClinksOnlyWhileTheSoundIsOn)
{
    auto clinks = [this] { return controller().slotAudio->playedClips().size(); };
    core::Pref::PREF_SETTINGS_MUSIC.write(game.prefs, 0);
    // Both falls start from x 0, which leaves the sound setting as the intended difference between
    // them.
    ASSERT_TRUE(table.slideTo(0));
    ASSERT_TRUE(table.dropAndWait().landed);
    EXPECT_EQ(knocks(), 0u);
    EXPECT_EQ(clinks(), 0u);
    // The claim ends the silent turn; until then a further drop would be ignored.
    game.manager().claimRewardGeneral();
    core::Pref::PREF_SETTINGS_MUSIC.write(game.prefs, 1);
    ASSERT_TRUE(table.slideTo(0));
    ASSERT_TRUE(table.dropAndWait().landed);
    // The clip counts run over both falls, but the first one left them at 0, so these are the
    // second fall's alone.
    EXPECT_GT(knocks(), 2u);
    EXPECT_EQ(clinks(), 1u) << "one clink at the landing, none for later slot contacts";
}

} // namespace
} // namespace games_test
