// The knife hit on its real scene and real physics, headless with fixed seeds: the wheel it builds,
// the piece the knife's tip meets and what it pays, the slow-down, the popup, plain and doubled
// claims, the cost that reaches the server, and the turns that must not hang or run twice.

#include "GameHarness.h"

#include "core/Pref.h"
#include "engine/audio/Synth.h"
#include "engine/ui/Animator.h"
#include "engine/ui/AudioSource.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "games/knife/ControllerKnifeHit.h"
#include "games/knife/Knife.h"
#include "games/knife/KnifeSounds.h"
#include "games/knife/Piece.h"
#include "games/knife/UIProfileController.h"
#include "shell/myVFX.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace games_test {
namespace {

using HitReward::ControllerKnifeHit;
using HitReward::Knife;
using HitReward::KnifeReward;
using HitReward::Piece;

constexpr int kFramesPerSecond = 60;

// An answer for getCoins.php in which only the balance varies. The balance is a JSON number, while
// most of the other fields are strings.
platform::HttpResponse coinsAnswer(int coins)
{
    return platform::FakeHttpClient::json(R"({"error":"false","coins":)" + std::to_string(coins) +
                                          R"(,"redeem":0,"user_id":"U42","reffer_code":"0","is_ban":"0","review":"0"})");
}

// Keeps `hit` pointing at the controller of the loaded scene. A typical turn here is
// holdWheelAt(), throwKnife(), untilPopup(), a claim through the Manager and one more frame, after
// which the next knife waits.
class KnifeHitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The harness defines the shell's clips and the music, so the knife's two sounds are added
        // here, before the scene that uses them is loaded.
        for (std::string_view clip : {HitReward::sounds::kThrow, HitReward::sounds::kThud})
            game.audio.define(clip, [] { return engine::synth::toPcm(engine::synth::silence(0.2f)); });
        loadScene();
    }

    // Needed again after every further load of the scene, because `hit` points into the scene that
    // was loaded before. A fatal failure here keeps the test body from running when it comes from
    // SetUp(), but called from a body it leaves just this function.
    void loadScene()
    {
        game.load("KnifeHit");
        game.frames(1);
        hit = ControllerKnifeHit::ins();
        ASSERT_NE(hit, nullptr);
        ASSERT_NE(hit->wheelParent.get(), nullptr);
    }

    [[nodiscard]] engine::Element& wheel() const { return *hit->wheelParent; }
    // Null when the controller has no knife, as after its templates have been cleared.
    [[nodiscard]] Knife* knife() const { return hit->knife ? hit->knife->get<Knife>() : nullptr; }
    [[nodiscard]] bool knifeFlying() const { return knife() && knife()->isFlying(); }
    [[nodiscard]] Piece* stuckIn() const
    {
        // A knife that has gone in becomes a child of the piece it hit, so its parent names the
        // piece. The answer is null when there is no knife or its parent carries no Piece.
        engine::Element* holder = hit->knife ? hit->knife->parent() : nullptr;
        return holder ? holder->get<Piece>() : nullptr;
    }
    [[nodiscard]] bool popupShown() const { return hit->popupPanel->activeSelf(); }
    [[nodiscard]] std::string popupText() const { return hit->rewardTextPopup->text; }

    // The piece whose wedge points straight down, at the knife, when the wheel stands at `angle`
    // degrees: piece i sits at 45 i degrees, counter-clockwise.
    [[nodiscard]] static int pieceAt(float angle)
    {
        // Turning the wheel forward brings pieces with lower indices to the knife, hence the minus
        // sign. At 1000 degrees, -22.2 rounds to -22, the remainder by 8 is -6, and adding 8 gives
        // piece 2. The second remainder brings results that were not negative back below 8.
        int steps = static_cast<int>(std::lround(-angle / 45.0f));
        return ((steps % 8) + 8) % 8;
    }
    // Stops the wheel at `angle` (it stands still until the next turn starts).
    void holdWheelAt(float angle)
    {
        // The next turn starts at 330 again, so a test that plays several turns has to call this
        // before each throw.
        hit->turningSpeed = 0;
        wheel().setLocalRotation(angle);
    }
    // Throws and runs frames until the knife is in; the frames its flight took, or -1 after a second.
    int throwKnife()
    {
        // The first step of the flight happens inside this call, so a result of 1 means the knife
        // was in after one further frame. A press that was ignored also leaves no knife flying and
        // answers 1; stuckIn() tells the two apart.
        hit->HitReward();
        for (int frame = 1; frame <= kFramesPerSecond; ++frame) {
            game.frames(1);
            if (!knifeFlying())
                return frame;
        }
        return -1;
    }
    // Runs until the popup shows; false if it has not after 5 s.
    [[nodiscard]] bool untilPopup()
    {
        // The popup is looked at before each frame, so no time passes when it is already up.
        for (int frame = 0; frame < 5 * kFramesPerSecond && !popupShown(); ++frame)
            game.frames(1);
        return popupShown();
    }
    [[nodiscard]] std::int32_t amountOf(int piece) const { return hit->Rewards[static_cast<std::size_t>(piece)].rewardAmount; }
    [[nodiscard]] std::int32_t factorOf(int piece) const
    {
        // The category's numeric value is also its price factor: Gem_2_Green is 3, so an amount of
        // 10 pays 30.
        return static_cast<std::int32_t>(hit->Rewards[static_cast<std::size_t>(piece)].rewardCategory);
    }

    GameHarness game;
    ControllerKnifeHit* hit = nullptr;
};

TEST_F(KnifeHitTest, BuildsPiecesOneToEightAtFortyFiveDegreeStepsEachWithItsCategoryIcon)
{
    std::vector<Piece*> pieces;
    // Children without a Piece are skipped, so position i in the list is the i-th piece in child
    // order, which the loop below compares with entry i.
    for (engine::Element* child : wheel().children()) {
        if (auto* piece = child->get<Piece>())
            pieces.push_back(piece);
    }
    ASSERT_EQ(pieces.size(), 8u);
    const std::map<KnifeReward, std::string> icons{{KnifeReward::Gold, "shell/coin"},
                                                   {KnifeReward::Gem_1_Red, "shell/gem_red"},
                                                   {KnifeReward::Gem_2_Green, "shell/gem_green"},
                                                   {KnifeReward::Gem_3_Blue, "shell/gem_blue"},
                                                   {KnifeReward::Gem_4_Purple, "shell/gem_purple"}};
    for (int i = 0; i < 8; ++i) {
        Piece& piece = *pieces[static_cast<std::size_t>(i)];
        const auto& entry = hit->Rewards[static_cast<std::size_t>(i)];
        EXPECT_EQ(piece.element().name(), "Piece " + std::to_string(i + 1));
        EXPECT_FLOAT_EQ(piece.element().localRotation(), 45.0f * static_cast<float>(i));
        EXPECT_EQ(piece.index, i);
        EXPECT_EQ(piece.rewardCategory, entry.rewardCategory);
        EXPECT_EQ(piece.rewardAmount->text, std::to_string(entry.rewardAmount));
        // at() throws for a category missing from the table, so a new category in the scene has to
        // be added to it.
        EXPECT_EQ(entry.rewardIcon, icons.at(entry.rewardCategory)) << "piece " << i;
        EXPECT_EQ(piece.rewardIcon->sprite, entry.rewardIcon);
        EXPECT_EQ(piece.backgroundImage->color, entry.backgroundColor);
    }
    EXPECT_EQ(game.element("Game/HitButton/Cost/Value").get<engine::Text>()->text, "3");
    EXPECT_EQ(game.manager().WHICH_GAME, 4);
    ASSERT_NE(knife(), nullptr);
    EXPECT_EQ(hit->knife->parent(), hit->knifeContainer.get());
    EXPECT_TRUE(hit->turnWheel);

    // Of two icons for one category, the last one is shown and written back.
    hit->rewardCategoryIcons.push_back({KnifeReward::Gold, "shell/coins"});
    // The icon was added after the wheel was built, so the piece has to read its entry again.
    // Entry 0 is a Gold one, which is why the new icon applies to it.
    pieces[0]->SetValues(0);
    EXPECT_EQ(hit->Rewards[0].rewardIcon, "shell/coins");
    EXPECT_EQ(pieces[0]->rewardIcon->sprite, "shell/coins");
}

TEST_F(KnifeHitTest, WheelTurnsAt330DegreesPerSecondWhileTheKnifeWaits)
{
    float before = wheel().localRotation();
    game.seconds(1.0f);
    // The tolerance is 0.02 s of turning, 6.6 degrees, and a little for rounding, since a second
    // can hold one physics step more or less. The plain difference also relies on the angle
    // running on past 360 instead of wrapping.
    EXPECT_NEAR(wheel().localRotation() - before, 330.0f, 330.0f * 0.02f + 0.01f);
    EXPECT_FALSE(knifeFlying());
    EXPECT_TRUE(hit->hitButton->interactable);
}

TEST_F(KnifeHitTest, KnifeRisesPointFourGameUnitsOfAHundredPixelsEveryPhysicsStep)
{
    holdWheelAt(0);
    float start = hit->knife->worldPosition().y;
    hit->HitReward();
    EXPECT_FLOAT_EQ(hit->knife->worldPosition().y - start, 40.0f) << "the first step of the flight is taken at once";
    // The flight speed is in the container's units, so it takes the container's scale to turn it
    // into the 40 of world space.
    EXPECT_FLOAT_EQ(knife()->flightSpeed() * hit->knifeContainer->worldScale().y, 40.0f);
    // One frame as long as one physics step. The sixtieth of a second that frames() uses is
    // shorter than 0.02 s and need not contain a step.
    game.runtime().frame(0.02);
    EXPECT_FLOAT_EQ(hit->knife->worldPosition().y - start, 80.0f);
}

// Holds the wheel at angles on both sides of the borders between pieces, beyond a full turn and
// below zero. A border lies half a piece from its middle, at 22.5 degrees: 20 still gives piece 0,
// while 25 gives piece 7.
TEST_F(KnifeHitTest, PieceUnderTheKnifePaysWhateverTheWheelAngle)
{
    struct Case {
        float angle;
        int piece;
    };
    const Case cases[] = {
        {0, 0},     {10, 0},    {-20, 0},  {45, 7},   {90, 6},  {135, 5},  {180, 4}, {225, 3},
        {270, 2},   {315, 1},   {350, 0},  {-45, 1},  {-100, 2}, {400, 7},  {20, 0},  {25, 7},
        {-25, 1},   {-340, 0},  {1000, 2}, {65, 7},   {70, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("wheel at " + std::to_string(c.angle));
        ASSERT_EQ(pieceAt(c.angle), c.piece) << "the table agrees with the wheel's layout";
        holdWheelAt(c.angle);
        int flight = throwKnife();
        ASSERT_GT(flight, 0) << "the knife went in";
        ASSERT_NE(stuckIn(), nullptr);
        EXPECT_EQ(stuckIn()->index, c.piece);
        EXPECT_EQ(hit->knife->parent()->name(), "Piece " + std::to_string(c.piece + 1));
        EXPECT_EQ(hit->knife->parent()->child(0), hit->knife.get()) << "first child: drawn under the piece's face";
        // The angle is kept as it was set, not brought into one turn: 1000 stays 1000 and -340
        // stays -340.
        EXPECT_FLOAT_EQ(hit->hitAngle, c.angle);
        ASSERT_TRUE(untilPopup());
        EXPECT_EQ(hit->rewardIndex, c.piece);
        EXPECT_EQ(popupText(), std::to_string(amountOf(c.piece) * factorOf(c.piece)));
        std::int32_t before = game.manager().totalGold;
        game.manager().claimRewardGeneral();
        EXPECT_EQ(game.manager().totalGold, before + amountOf(c.piece) * factorOf(c.piece));
        // Lets the new turn take its place before the next case holds the wheel, as the turn
        // brings its own knife and speed.
        game.frames(1);
    }
}

TEST_F(KnifeHitTest, KnifeThrownAtTheTurningWheelStaysInThePieceItMetAndRidesTheWheel)
{
    // At 330 degrees per second a frame turns the wheel by 5.5 degrees, so 7 frames are 38.5
    // degrees and 13 are 71.5. The uneven waits make the knife meet the wheel at different angles.
    for (int wait : {0, 7, 13, 29, 41, 58, 77, 90}) {
        SCOPED_TRACE("thrown after " + std::to_string(wait) + " frames");
        game.frames(wait);
        double thrownAt = game.runtime().clock().time;
        int flight = throwKnife();
        ASSERT_GT(flight, 0);
        EXPECT_LE(static_cast<float>(flight) / kFramesPerSecond, 0.15f) << "the knife crosses the gap at once";
        EXPECT_GT(game.runtime().clock().time, thrownAt);
        ASSERT_NE(stuckIn(), nullptr);
        int piece = stuckIn()->index;
        // Uses the recorded angle of the hit, since the wheel goes on turning in the frames after
        // the contact.
        EXPECT_EQ(piece, pieceAt(hit->hitAngle)) << "the angle at the moment of contact decides";
        // The knife's place is noted in the piece's space, where it must not change any more, and
        // its world rotation separately, which must change along with the wheel.
        engine::Vec2 inPiece = hit->knife->localPosition();
        float rotationInPiece = hit->knife->localRotation();
        float wheelAtHit = wheel().localRotation();
        float knifeWorldAtHit = hit->knife->worldRotation();

        ASSERT_TRUE(untilPopup());
        EXPECT_EQ(hit->rewardIndex, piece);
        EXPECT_EQ(stuckIn()->index, piece);
        EXPECT_EQ(hit->knife->localPosition(), inPiece) << "the knife stays where it went in";
        EXPECT_FLOAT_EQ(hit->knife->localRotation(), rotationInPiece);
        // The nine speeds from 290 down to -30 add up to 1170, and at 0.3 s each that makes about
        // 351 degrees.
        float turned = wheel().localRotation() - wheelAtHit;
        EXPECT_GT(turned, 300.0f) << "the wheel slows down over 2.7 s with the knife in it";
        // The remainder drops whole turns, so the knife's world rotation may be given in another
        // turn than the wheel's running angle.
        EXPECT_NEAR(std::remainder(hit->knife->worldRotation() - knifeWorldAtHit - turned, 360.0f), 0.0f, 0.01f)
            << "the knife turned with the wheel";
        EXPECT_EQ(popupText(), std::to_string(amountOf(piece) * factorOf(piece)));
        game.manager().claimRewardGeneral();
        game.frames(1);
    }
}

TEST_F(KnifeHitTest, SlowDownTakesNineStepsOfFortyEveryThreeTenthsToThirtyBackwards)
{
    game.frames(11);
    ASSERT_GT(throwKnife(), 0);
    double hitTime = game.runtime().clock().time;
    // The first speed is read right after the hit and is already 330 - 40 = 290.
    std::vector<float> speeds{hit->turningSpeed};
    float angleAtLastStep = 0;
    double stopTime = -1;
    // Four seconds leave more than one after the expected stop, so a late further step would also
    // end up in the list.
    while (game.runtime().clock().time < hitTime + 4.0f) {
        float previous = wheel().localRotation();
        game.frames(1);
        // Stores a speed when it differs from the last one, which turns the frames into a list of
        // steps.
        if (hit->turningSpeed != speeds.back())
            speeds.push_back(hit->turningSpeed);
        if (hit->turningSpeed < 0 && hit->turnWheel) {
            EXPECT_LE(wheel().localRotation(), previous) << "the last 0.3 s turn the wheel back";
        }
        // Takes the angle from before the frame in which -30 first shows, so the whole backward
        // turn is measured. Zero stands for "not noted yet".
        if (hit->turningSpeed == -30.0f && angleAtLastStep == 0)
            angleAtLastStep = previous;
        if (!hit->turnWheel && stopTime < 0)
            stopTime = game.runtime().clock().time;
    }
    const std::vector<float> expected{290, 250, 210, 170, 130, 90, 50, 10, -30};
    EXPECT_EQ(speeds, expected) << "the first decrement comes with the hit";
    // Nine speeds of 0.3 s each make 2.7 s. The tolerance is a little more than two frames.
    EXPECT_NEAR(stopTime - hitTime, 2.7, 0.04);
    EXPECT_FALSE(hit->turnWheel);
    // -30 degrees per second for 0.3 s is -9 degrees; the one degree of tolerance is two frames at
    // that speed.
    EXPECT_NEAR(wheel().localRotation() - angleAtLastStep, -9.0f, 1.0f) << "0.3 s at -30 degrees per second";
    float stoppedAt = wheel().localRotation();
    game.seconds(0.5f);
    EXPECT_FLOAT_EQ(wheel().localRotation(), stoppedAt) << "the turning routine has ended";
}

TEST_F(KnifeHitTest, PopupComesATenthAfterTheStopWithTheWinSoundAndGemsPlayNoWinOfTheirOwn)
{
    holdWheelAt(180); // piece 5 (index 4): Gold
    auto& vfx = game.component<shell::myVFX>();
    ASSERT_GT(throwKnife(), 0);
    EXPECT_TRUE(vfx.vfx_coin_single->activeSelf()) << "a gold piece plays the single coin";
    EXPECT_FALSE(hit->turnWheel) << "a wheel standing still stops at once";
    // Four frames are 0.07 s and eight are 0.13 s, so the two checks enclose the tenth of a second
    // before the popup.
    game.frames(4);
    EXPECT_FALSE(popupShown());
    game.frames(4);
    EXPECT_TRUE(popupShown());
    EXPECT_EQ(vfx.audio_coin_win->playedClips().size(), 1u);
    game.manager().claimRewardGeneral();
    game.frames(1);

    holdWheelAt(-45); // piece 2 (index 1): Gem_1_Red
    ASSERT_GT(throwKnife(), 0);
    EXPECT_TRUE(vfx.vfx_gem_red->activeSelf());
    game.seconds(1.5f); // past the effect players' delayed win chime
    ASSERT_TRUE(popupShown());
    // The count runs over both turns: one win sound from the gold piece's popup and one from this
    // one. A chime from the gem effect would make it 3.
    EXPECT_EQ(vfx.audio_coin_win->playedClips().size(), 2u) << "only the popup's win sound";
}

TEST_F(KnifeHitTest, KnifeThudsInJoltingTheTableWithChipsAndSoundsThatFollowTheSwitch)
{
    engine::Animator& table = *hit->animationHit;
    hit->HitReward();
    EXPECT_EQ(hit->throwAudio->playedClips(), std::vector<std::string>{"knife/throw"});
    // Eight frames, 0.13 s, are enough for the flight and end well before the wheel stops, when
    // the jolt flag is cleared.
    game.frames(8);
    ASSERT_NE(stuckIn(), nullptr);
    EXPECT_TRUE(table.getBool("isKnifeHit"));
    EXPECT_EQ(table.currentState(), "Hit");
    EXPECT_TRUE(hit->hitEffect->isPlaying());
    EXPECT_EQ(hit->hitAudio->playedClips(), std::vector<std::string>{"knife/thud"});
    ASSERT_TRUE(untilPopup());
    EXPECT_FALSE(table.getBool("isKnifeHit")) << "cleared when the wheel stops";
    game.manager().claimRewardGeneral();
    game.frames(1);

    core::Pref::PREF_SETTINGS_MUSIC.write(game.runtime().prefs(), 0);
    holdWheelAt(90);
    ASSERT_GT(throwKnife(), 0);
    // The clip lists still hold the first turn's sound, so a count that stays at 1 means nothing
    // was added.
    EXPECT_EQ(hit->throwAudio->playedClips().size(), 1u) << "sound off: no whoosh";
    EXPECT_EQ(hit->hitAudio->playedClips().size(), 1u) << "sound off: no thud";
    EXPECT_TRUE(hit->hitEffect->isPlaying()) << "the chips fly all the same";
}

TEST_F(KnifeHitTest, DoubledGreenGemTenPaysSixtyAfterAPopupOfThirty)
{
    // Fatal checks on the scene's data: the amounts below hold for this entry alone, 10 x 3 = 30
    // and doubled 60.
    ASSERT_EQ(hit->Rewards[3].rewardCategory, KnifeReward::Gem_2_Green);
    ASSERT_EQ(hit->Rewards[3].rewardAmount, 10);
    core::Manager& manager = game.manager();

    // 225 degrees is five pieces on, which brings index 3 under the knife.
    holdWheelAt(225);
    ASSERT_GT(throwKnife(), 0);
    ASSERT_TRUE(untilPopup());
    EXPECT_EQ(popupText(), "30");
    EXPECT_EQ(hit->collectedGold, 30);
    std::int32_t before = manager.totalGold;
    manager.claimRewardDoubleGeneral();
    EXPECT_EQ(manager.totalGold, before + 60);
    EXPECT_EQ(manager.claimedGold, 60);
    EXPECT_EQ(hit->rewardMultiplier, 1);
    EXPECT_FALSE(popupShown());
    game.frames(1);

    // A second turn on the same piece, claimed plainly, shows that the doubling ended with the
    // claim before it.
    holdWheelAt(225);
    ASSERT_GT(throwKnife(), 0);
    ASSERT_TRUE(untilPopup());
    before = manager.totalGold;
    manager.claimRewardGeneral();
    EXPECT_EQ(manager.totalGold, before + 30) << "the next turn pays the single amount";
}

TEST_F(KnifeHitTest, CostReachesTheServerAsNineNinetySevenFromAThousandWithNoAdReportOfItsOwn)
{
    // Scripted before the scene is loaded a second time, because SetUp() has already loaded it
    // once with these requests failing. The frames after the load let the balance arrive.
    game.http.answerAlways("getCoins.php", coinsAnswer(1000));
    game.http.answerAlways("putCoins.php", platform::FakeHttpClient::json(R"({"error":"false"})"));
    game.http.answerAlways("putAdAdv.php", platform::FakeHttpClient::json(R"({"error":"false"})"));
    loadScene();
    game.frames(3);
    core::Manager& manager = game.manager();
    ASSERT_EQ(manager.totalGold, 1000);
    // Loading may send requests of its own, so the checks below count from here.
    std::size_t puts = game.http.countTo("putCoins.php");
    std::size_t reports = game.http.countTo("putAdAdv.php");

    holdWheelAt(0);
    hit->HitReward();
    EXPECT_EQ(manager.totalGold, 997) << "charged at once, no balance check";
    EXPECT_EQ(hit->totalGoldText->text, "997");
    // Requests are looked at a few frames after the press, whereas the balance and its label
    // change during the call itself.
    game.frames(3);
    ASSERT_EQ(game.http.countTo("putCoins.php"), puts + 1);
    EXPECT_EQ(game.http.lastRequestTo("putCoins.php")->field("coins"), "997");
    EXPECT_EQ(game.http.countTo("putAdAdv.php"), reports) << "the cost sends no ad report";

    ASSERT_TRUE(untilPopup());
    std::int32_t won = amountOf(0) * factorOf(0);
    manager.claimRewardGeneral();
    game.frames(3);
    ASSERT_EQ(game.http.countTo("putAdAdv.php"), reports + 1);
    EXPECT_EQ(game.http.lastRequestTo("putCoins.php")->field("coins"), std::to_string(1000 + won));
    EXPECT_EQ(game.http.lastRequestTo("putAdAdv.php")->field("ad_type"), "14");
}

TEST_F(KnifeHitTest, BalanceBelowTheCostStillThrowsAndGoesNegative)
{
    // One less than the cost of 3, so the charge leaves -1.
    game.manager().totalGold = 2;
    holdWheelAt(0);
    ASSERT_GT(throwKnife(), 0);
    EXPECT_EQ(game.manager().totalGold, -1);
}

TEST_F(KnifeHitTest, PressWhileATurnRunsIsIgnored)
{
    core::Manager& manager = game.manager();
    std::int32_t start = manager.totalGold;
    holdWheelAt(90);
    hit->HitReward();
    // Kept to show later that the ignored presses brought no other knife, and that the claim did.
    engine::Element* thrown = hit->knife.get();
    EXPECT_FALSE(hit->hitButton->interactable);
    hit->HitReward(); // in flight
    game.frames(8);
    ASSERT_FALSE(knifeFlying());
    hit->HitReward(); // stuck, popup coming
    ASSERT_TRUE(untilPopup());
    hit->HitReward(); // popup up
    // Of the four presses just the first is charged; each extra one that got through would take
    // another 3.
    EXPECT_EQ(manager.totalGold, start - 3) << "one turn, one charge";
    EXPECT_EQ(hit->knife.get(), thrown);
    // At 90 degrees the wheel has turned two pieces on, so index 6 is under the knife.
    EXPECT_EQ(stuckIn()->index, 6);

    manager.claimRewardGeneral();
    EXPECT_TRUE(hit->hitButton->interactable);
    // The button opens during the claim, but the new knife and the turning wheel are checked one
    // frame later.
    game.frames(1);
    ASSERT_NE(knife(), nullptr);
    EXPECT_NE(hit->knife.get(), thrown) << "a fresh knife waits";
    EXPECT_EQ(hit->knife->parent(), hit->knifeContainer.get());
    EXPECT_EQ(hit->knife->localPosition(), (engine::Vec2{0, 0}));
    EXPECT_TRUE(hit->turnWheel);
    EXPECT_FLOAT_EQ(hit->turningSpeed, 330);
    EXPECT_FALSE(hit->turnRunning());
}

TEST_F(KnifeHitTest, KnifeThatMeetsNothingIsCountedInThePieceItFlewThrough)
{
    // With the hit zones switched off the tip has nothing to touch, which leaves the wheel's angle
    // to decide the piece.
    for (engine::Element* child : wheel().children()) {
        if (engine::Element* zone = child->get<Piece>() ? child->find("HitZone") : nullptr)
            zone->setActive(false);
    }
    for (float angle : {0.0f, 100.0f, 200.0f, 300.0f}) {
        SCOPED_TRACE("wheel at " + std::to_string(angle));
        holdWheelAt(angle);
        // Not throwKnife(), because the flight now goes on to the centre; untilPopup() waits for
        // flight and stop together.
        hit->HitReward();
        ASSERT_TRUE(untilPopup()) << "the turn ends all the same";
        ASSERT_NE(stuckIn(), nullptr);
        // 100 degrees gives piece 6, 200 gives piece 4 and 300 gives piece 1.
        EXPECT_EQ(stuckIn()->index, pieceAt(angle));
        EXPECT_GE(hit->knife->worldPosition().y, wheel().worldPosition().y) << "it flew to the wheel's centre";
        EXPECT_EQ(popupText(), std::to_string(amountOf(pieceAt(angle)) * factorOf(pieceAt(angle))));
        game.manager().claimRewardGeneral();
        game.frames(1);
    }
}

TEST_F(KnifeHitTest, KnifeTemplatesAreDrawnFromTheOnesThereAre)
{
    // Reads the knife anew on each call, because ResetGame() replaces it.
    auto sprite = [this] { return hit->knife->get<engine::Image>()->sprite; };
    std::set<std::string> drawn;
    // With nine templates drawn evenly, 300 draws leave practically no chance of missing one, and
    // the harness's fixed seed makes the draws the same in every run.
    for (int i = 0; i < 300; ++i) {
        hit->ResetGame();
        drawn.insert(sprite());
    }
    EXPECT_EQ(drawn.size(), 9u) << "every one of the nine templates comes up";

    // The draw has to follow the list's present size; an index drawn for nine would point past a
    // list of two.
    hit->knifePrefab.resize(2);
    drawn.clear();
    for (int i = 0; i < 100; ++i) {
        hit->ResetGame();
        drawn.insert(sprite());
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"knife/knife_1", "knife/knife_2"}));
    game.frames(1);

    // With an empty list there is nothing to draw, and the old knife has to go as well. The press
    // after it must then leave both balance and button alone.
    hit->knifePrefab.clear();
    hit->ResetGame();
    game.frames(1);
    EXPECT_EQ(hit->knife.get(), nullptr);
    std::int32_t balance = game.manager().totalGold;
    hit->HitReward();
    EXPECT_EQ(game.manager().totalGold, balance) << "no knife, no throw, no charge";
    EXPECT_TRUE(hit->hitButton->interactable);
}

TEST_F(KnifeHitTest, ProfileFilterShowsGoldAndHidesTheElementPairedWithAnyOtherEntry)
{
    auto& filter = game.component<HitReward::UIProfileController>();
    engine::Element& gold = game.element("Overlay/Top/Gold");
    EXPECT_TRUE(gold.activeSelf());
    // The filter reads the entries when it is called, so SetActiveElements() has to follow each
    // change to them.
    for (auto& entry : hit->Rewards)
        entry.rewardCategory = KnifeReward::Gem_1_Red;
    filter.SetActiveElements();
    EXPECT_FALSE(gold.activeSelf()) << "entry 0 is no longer gold";
    hit->Rewards[5].rewardCategory = KnifeReward::Gold;
    filter.SetActiveElements();
    EXPECT_TRUE(gold.activeSelf()) << "a gold entry shows every gold element";
}

TEST_F(KnifeHitTest, LeavingAndEnteringTheSceneRegistersTheNewController)
{
    // Another scene comes in between, so the check for null sees the old controller gone before
    // the new one registers.
    game.load("TurnWheel");
    EXPECT_EQ(ControllerKnifeHit::ins(), nullptr);
    loadScene();
    EXPECT_NE(hit, nullptr);
    // The registered controller must be the one in the loaded scene, not one left from before.
    EXPECT_EQ(game.runtime().scene().findComponent<ControllerKnifeHit>(), hit);
}

} // namespace
} // namespace games_test
