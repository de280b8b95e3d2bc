// The lucky scratch card on its real scene: the reveal above half of the cover and only once, the
// popup and the claims of winning and losing cards, the new covered card after a claim, the scratch
// sound, and the driver's drag and scratch commands on the real card.

#include "GameHarness.h"

#include "app/Driver.h"
#include "app/GameHooks.h"
#include "engine/gfx/SpriteLibrary.h"
#include "engine/ui/AudioSource.h"
#include "engine/ui/EraseProgress.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScratchCard.h"
#include "engine/ui/Text.h"
#include "games/scratch/ControllerLuckyCard.h"
#include "shell/myMusic.h"
#include "shell/myVFX.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace games_test {
namespace {

// A meter that reads whatever the test sets.
class FakeMeter final : public engine::EraseProgress {
    // The reading is set by hand, so a test can put it exactly on a boundary. It changes in just
    // two ways: a test writes `value`, or somebody calls resetProgress().
    PILLOWICK_COMPONENT(FakeMeter)
public:
    float value = 0;
    [[nodiscard]] float progress() const override { return value; }
    // Because no test calls this directly, a reading back at 0 after a claim shows that the game
    // itself reset the meter its card points at.
    void resetProgress() override { value = 0; }
};

// Every test gets its own loaded scene. `card` points at a component living in that scene, so it
// is usable only while `game` exists.
class ScratchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.load("LuckyScratch");
        // One frame runs before the lookup, so the tests meet the card as it stands after the
        // scene's first update.
        game.frames(1);
        card = game.runtime().find<ControllerLuckyCard>();
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(card->scratchCard && card->eraseProgress);
    }
    // Draws the next card as a win or a loss, through the game's own draw.
    void nextCardWins(bool win)
    {
        // The predicate repeats the game's own rule: a first draw of 0.3 is a win, 0.5 or 0.8 a
        // loss. It holds only if initWinOrLose() makes the first draw after the reseed, so nothing
        // that uses the random generator may come between the two calls.
        game.reseed(seedWhere([win](engine::Random& r) { return (r.value01() < 0.5f) == win; }));
        card->initWinOrLose();
        ASSERT_EQ(card->isCardWin, win);
    }
    // Each call adds another meter, starting at 0, and points the card at it. The scene's real
    // meter stays where it is but no longer decides the reveal. Strokes on the cover do not move
    // the fake reading.
    FakeMeter& fakeMeter()
    {
        auto& fake = game.element("Game/Controller").add<FakeMeter>();
        card->eraseProgress = &fake;
        return fake;
    }
    [[nodiscard]] bool popupShown() const { return game.element("Overlay/RewardPopup").activeSelf(); }
    [[nodiscard]] std::string popupAmount() const { return game.element("Overlay/RewardPopup/Card/Amount").get<engine::Text>()->text; }
    // Counts what the player would still see as cover, from the published sprite and not from the
    // erase bookkeeping. The top byte of a pixel is its alpha: 128 counts as covered, 127 as
    // cleared. The sprite has to be registered, since the result of the lookup is used directly.
    [[nodiscard]] std::size_t coverPixelsShown()
    {
        const engine::Bitmap* shown = game.sprites.get(card->scratchCard->publishedSprite());
        std::size_t count = 0;
        for (std::uint32_t pixel : shown->pixels)
            count += (pixel >> 24) >= 128 ? 1 : 0;
        return count;
    }

    GameHarness game;
    ControllerLuckyCard* card = nullptr;
};

TEST_F(ScratchTest, AFreshCardIsCoveredWithInputOffAndOneFaceUnderneath)
{
    EXPECT_EQ(game.manager().WHICH_GAME, 7);
    EXPECT_FALSE(card->scratchCard->inputEnabled());
    EXPECT_TRUE(card->hitButton->activeSelf());
    // The seed is not fixed here, so either face may be up. The two checks together demand that
    // exactly one is active and that it matches the draw.
    EXPECT_EQ(card->cardWinGo->activeSelf(), card->isCardWin);
    EXPECT_EQ(card->cardLoseGo->activeSelf(), !card->isCardWin);
    EXPECT_EQ(card->eraseProgress->progress(), 0.0f);
    EXPECT_EQ(coverPixelsShown(), card->scratchCard->surface().coverPixels());
}

TEST_F(ScratchTest, OnlyProgressAboveHalfRevealsAndOnlyOncePerCard)
{
    FakeMeter& meter = fakeMeter();
    card->enableScratch();
    meter.value = 0.5f;
    // The wait is longer than the 0.8 s popup delay, so a reveal at exactly 0.5 would have become
    // visible by now.
    game.seconds(1.5f);
    EXPECT_TRUE(card->isAvaialbe);
    EXPECT_FALSE(popupShown());

    // The smallest float above 0.5 pins the comparison as strictly greater; a value such as 0.6
    // would leave the boundary untested.
    meter.value = std::nextafter(0.5f, 1.0f);
    game.frames(1);
    EXPECT_FALSE(card->isAvaialbe);
    game.seconds(0.75f);
    EXPECT_FALSE(popupShown()) << "the popup waits 0.8 s";
    game.seconds(0.1f);
    ASSERT_TRUE(popupShown());

    // The popup is hidden by hand instead of claimed, so no new card is drawn and the card stays
    // revealed. The higher reading then has to be ignored.
    game.element("Overlay/RewardPopup").setActive(false);
    meter.value = 0.9f;
    game.seconds(2.0f);
    EXPECT_FALSE(popupShown()) << "a card reveals once";
}

TEST_F(ScratchTest, AWinningCardPaysFiftyAndDoubledAHundred)
{
    struct Case {
        GameHarness::Claim kind;
        int paid;
    };
    // Both rounds run in the same scene, so the second also proves that a claim leaves the game
    // ready for another card.
    for (Case c : {Case{GameHarness::Claim::Single, 50}, Case{GameHarness::Claim::Doubled, 100}}) {
        nextCardWins(true);
        FakeMeter& meter = fakeMeter();
        card->enableScratch();
        meter.value = 0.7f;
        game.seconds(1.0f);
        ASSERT_TRUE(popupShown());
        // The popup shows the single amount in both rounds, because doubling is chosen only with
        // the claim.
        EXPECT_EQ(popupAmount(), "50");
        EXPECT_EQ(game.element("Overlay/RewardPopup/Card/Icon").get<engine::Image>()->sprite, "shell/coin");
        EXPECT_EQ(game.claim(c.kind), c.paid);
        EXPECT_EQ(game.manager().claimedGold, c.paid);
        // A multiplier left at 2 would double the next card as well.
        EXPECT_EQ(card->rewardMultiplier, 1);
    }
}

TEST_F(ScratchTest, ALosingCardShowsZeroWithTheCoinAndTheWinSoundAndPaysNothing)
{
    nextCardWins(false);
    FakeMeter& meter = fakeMeter();
    card->enableScratch();
    meter.value = 0.7f;
    auto& vfx = game.component<shell::myVFX>();
    // The counts are taken before the frame that reveals the card, so the increases belong to this
    // card alone, whatever was played earlier.
    std::size_t winsBefore = vfx.audio_coin_win->playedClips().size();
    std::size_t skullsBefore = vfx.audio_skull->playedClips().size();
    game.frames(1);
    EXPECT_EQ(vfx.audio_skull->playedClips().size(), skullsBefore + 1);
    game.seconds(1.0f);
    ASSERT_TRUE(popupShown());
    EXPECT_EQ(popupAmount(), "0");
    EXPECT_EQ(game.element("Overlay/RewardPopup/Card/Icon").get<engine::Image>()->sprite, "shell/coin");
    EXPECT_EQ(vfx.audio_coin_win->playedClips().size(), winsBefore + 1);

    core::Manager& manager = game.manager();
    int before = manager.totalGold;
    manager.claimRewardDoubleGeneral();
    EXPECT_EQ(manager.totalGold, before) << "doubling a loss pays 0";
    EXPECT_EQ(manager.claimedGold, 0);
}

TEST_F(ScratchTest, TheClaimDrawsANewCoveredCardWithInputOff)
{
    card->enableScratch();
    EXPECT_FALSE(card->hitButton->activeSelf());
    // Two crossing strokes really remove cover, otherwise the checks for a full cover at the end
    // would pass even if the claim restored nothing.
    card->scratchCard->scratchBetween({-270, 180}, {270, -140});
    card->scratchCard->scratchBetween({-270, -140}, {270, 180});
    FakeMeter& meter = fakeMeter();
    // The reveal comes from this reading, so the test does not depend on how much the strokes
    // cleared.
    meter.value = 0.8f;
    game.seconds(1.0f);
    ASSERT_TRUE(popupShown());
    game.manager().claimRewardGeneral();
    game.frames(1);
    EXPECT_FALSE(popupShown());
    EXPECT_FALSE(card->scratchCard->inputEnabled());
    EXPECT_TRUE(card->hitButton->activeSelf());
    EXPECT_EQ(meter.progress(), 0.0f);
    EXPECT_EQ(card->scratchCard->surface().erasedFraction(), 0.0f);
    EXPECT_EQ(coverPixelsShown(), card->scratchCard->surface().coverPixels());
    EXPECT_EQ(card->cardWinGo->activeSelf(), card->isCardWin);
}

TEST_F(ScratchTest, TheScratchSoundStartsWhenProgressMovedAndItIsNotPlaying)
{
    auto& scratch = *game.component<shell::myMusic>().scratch1Audio;
    FakeMeter& meter = fakeMeter();
    card->enableScratch();
    game.frames(2);
    EXPECT_TRUE(scratch.playedClips().empty()) << "no progress, no sound";
    meter.value = 0.1f;
    game.frames(1);
    ASSERT_EQ(scratch.playedClips().size(), 1u);
    // The reading changes once, during playback, and then stays at 0.2. The restart after the clip
    // ends therefore needs a comparison with an older reading, 0.1; comparing neighbouring frames
    // would find 0.2 twice and stay silent.
    meter.value = 0.2f;
    game.frames(5);
    EXPECT_EQ(scratch.playedClips().size(), 1u) << "not restarted while it plays";
    game.seconds(0.4f);
    EXPECT_EQ(scratch.playedClips().size(), 2u) << "progress moved while it played: it starts again";
    // Nothing has moved since the second start, so the end of the clip alone does not start a
    // third.
    game.seconds(0.4f);
    EXPECT_EQ(scratch.playedClips().size(), 2u);
}

// The program's driver on this game.
class ScratchDriverTest : public ScratchTest {
protected:
    void SetUp() override
    {
        // The scene has to be loaded first, because the driver context and the game's commands
        // both take its runtime.
        ScratchTest::SetUp();
        driver = std::make_unique<app::Driver>(app::DriverContext{game.runtime(), &game.device, {}, {}});
        app::registerGameDriverCommands(*driver, game.runtime());
    }
    // Commands pass through the driver as lines of JSON text, so parsing and answer formatting are
    // tested too.
    nlohmann::json send(const nlohmann::json& command) { return nlohmann::json::parse(driver->handleLine(command.dump())); }

    // Declared in the derived fixture, so it is destroyed before the `game` it was built on.
    std::unique_ptr<app::Driver> driver;
};

TEST_F(ScratchDriverTest, ADragAcrossTheCardClearsWhatItCoversAndTheMeterCountsIt)
{
    // The card's cover spans screen x 90..630, y 460..780; the brush is 34 px wide on either side.
    auto drag = [&](nlohmann::json points) {
        nlohmann::json answer = send({{"cmd", "drag"}, {"points", std::move(points)}, {"frames", 2}});
        EXPECT_EQ(answer["element"], "Game/Ticket/Card/Cover");
        // One more frame after the drag lets the card and its meter take in the strokes.
        game.frames(1);
    };
    drag({{140, 520}, {580, 520}});
    EXPECT_EQ(card->eraseProgress->progress(), 0.0f) << "input is off until the gate opens it";

    game.prefs.setInt("ads_coin_start", 1000000);
    ASSERT_EQ(send({{"cmd", "tap"}, {"target", "myYodo.playInterstitial"}})["ok"], true);
    ASSERT_TRUE(card->scratchCard->inputEnabled());
    // Strokes at y 520 and 680 are 160 px apart, more than the 68 px brush width. With their round
    // ends they span x 106 to 614 and y 486 to 714, inside the cover, so no part of the area is
    // lost at an edge.
    drag({{140, 520}, {360, 520}, {580, 520}});
    drag({{140, 680}, {580, 680}});

    // Two strokes 440 px long, far enough apart not to overlap.
    const engine::ScratchSurface& surface = card->scratchCard->surface();
    double radius = card->scratchCard->brushRadius;
    // Each stroke is a rectangle plus two half discs, which make one full disc. With radius 34
    // that is 29920 + 3632 pixels, about 67100 for both. Over a full 540 by 320 rectangle this
    // would be 0.39, below the reveal limit.
    double swept = 2 * (2 * radius * 440 + 3.14159265 * radius * radius);
    double cleared = static_cast<double>(surface.coverPixels() - coverPixelsShown());
    double covered = static_cast<double>(surface.coverPixels());
    float progress = card->eraseProgress->progress();
    EXPECT_NEAR(cleared, swept, 0.03 * swept);
    EXPECT_NEAR(progress, cleared / covered, 0.01);
    EXPECT_NEAR(progress, swept / covered, 0.03 * swept / covered);
    EXPECT_TRUE(card->isAvaialbe) << progress << " is not above half";

    // Back and forth over the rest of the card takes it over half: the card reveals itself.
    nlohmann::json zigzag = nlohmann::json::array();
    // Rows run from 470 to 770 in steps of 50, less than the brush width, so neighbouring rows
    // overlap and leave no strip between them.
    for (int y = 470; y <= 780; y += 50) {
        zigzag.push_back({100, y});
        zigzag.push_back({620, y});
    }
    drag(zigzag);
    EXPECT_GT(card->eraseProgress->progress(), 0.5f);
    EXPECT_FALSE(card->isAvaialbe);
}

TEST_F(ScratchDriverTest, ScratchReachesTheFractionAskedAndIsRefusedWhileInputIsOff)
{
    nlohmann::json off = send({{"cmd", "scratch"}, {"progress", 0.3}});
    EXPECT_EQ(off["ok"], false);
    EXPECT_NE(off["error"].get<std::string>().find("input is off"), std::string::npos);
    EXPECT_EQ(card->eraseProgress->progress(), 0.0f);

    card->enableScratch();
    // Input is already on here, so these refusals come from the values: above 1, below 0 and not a
    // number.
    for (const nlohmann::json& bad : {nlohmann::json(1.5), nlohmann::json(-0.1), nlohmann::json("half")})
        EXPECT_EQ(send({{"cmd", "scratch"}, {"progress", bad}})["ok"], false) << bad.dump();

    nlohmann::json answer = send({{"cmd", "scratch"}, {"progress", 0.3}});
    ASSERT_EQ(answer["ok"], true);
    EXPECT_GE(answer["progress"].get<double>(), 0.3);
    EXPECT_LT(answer["progress"].get<double>(), 0.35) << "it stops soon after the fraction is reached";
    game.frames(1);
    EXPECT_TRUE(card->isAvaialbe);

    // The stroke work continues on the same cover, from about 0.3 up. The next frame lets the
    // controller see the reading and reveal the card.
    EXPECT_GE(send({{"cmd", "scratch"}, {"progress", 0.51}})["progress"].get<double>(), 0.51);
    game.frames(1);
    EXPECT_FALSE(card->isAvaialbe);
    // A revealed card still accepts scratching, down to the last covered pixel.
    EXPECT_FLOAT_EQ(send({{"cmd", "scratch"}, {"progress", 1.0}})["progress"].get<float>(), 1.0f);
}

} // namespace
} // namespace games_test
