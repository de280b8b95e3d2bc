// The sound switch over the sound, effects and music players, the effect bursts, the start-up
// forwarding and the game bar, on the real scene data.

#include "GameHarness.h"

#include "app/AudioBounds.h"
#include "core/GameTable.h"
#include "core/Pref.h"
#include "engine/ui/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/ParticleEffect.h"
#include "shell/EffectBurst.h"
#include "shell/GoToScene.h"
#include "shell/MainSong.h"
#include "shell/SceneController.h"
#include "shell/myMusic.h"
#include "shell/myVFX.h"
#include "shell/sound/ClipNames.h"
#include "shell/sound/MusicLoops.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <unistd.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace games_test {
namespace {

// Every test starts in the wheel scene after one frame, so that scene's Manager has already
// started the wheel's music track by the time the test body runs.
class PlayersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.load("TurnWheel");
        game.frames(1);
    }
    // Writes the stored switch directly and tells no player about it. The sound and effects
    // players are expected to read it each time they are about to sound; MainSong reacts only when
    // initMainSong() is called.
    void setMusic(int value) { game.prefs.setInt(core::Pref::PREF_SETTINGS_MUSIC.key, value); }
    // Returns the source's own list, which keeps growing as clips play. Tests that compare before
    // and after therefore copy its size first and do not hold on to the reference.
    [[nodiscard]] const std::vector<std::string>& played(std::string_view path) const
    {
        return game.element(path).get<engine::AudioSource>()->playedClips();
    }
    // Walks the loaded scene only. The music player lives in the persistent scene, so its tracks
    // do not enter the count.
    [[nodiscard]] std::size_t soundsPlayed()
    {
        std::size_t count = 0;
        game.runtime().scene().forEachElement([&](engine::Element& e) {
            if (auto* source = e.get<engine::AudioSource>())
                count += source->playedClips().size();
        });
        return count;
    }

    GameHarness game;
};

TEST_F(PlayersTest, WithSoundOffAWinShowsItsEffectWithoutAnySoundOrChime)
{
    setMusic(0);
    auto& vfx = game.component<shell::myVFX>();
    std::size_t before = soundsPlayed();
    vfx.playGemRed(true);
    EXPECT_TRUE(game.element("Effects/GemRed").activeSelf());
    // Long enough for the chime, due half a second after a win, to have sounded if the switch were
    // ignored.
    game.seconds(1.0f);
    EXPECT_EQ(soundsPlayed(), before);
    EXPECT_TRUE(played("Effects/Audio/CoinWin").empty());
}

TEST_F(PlayersTest, GemWinSoundsAtOnceAndChimesHalfASecondLater)
{
    setMusic(1);
    auto& vfx = game.component<shell::myVFX>();
    vfx.playGemBlue(true);
    EXPECT_EQ(played("Effects/Audio/Gem"), std::vector<std::string>{"sfx/gem"});
    // The two steps close in on the half second: silent at 0.45, sounded by 0.55.
    game.seconds(0.45f);
    EXPECT_TRUE(played("Effects/Audio/CoinWin").empty());
    game.seconds(0.1f);
    EXPECT_EQ(played("Effects/Audio/CoinWin"), std::vector<std::string>{"sfx/coin_win"});

    vfx.playGemPurple(false);
    game.seconds(1.0f);
    // The list still holds the blue gem's chime, so a size of 1 means that the purple gem added
    // none.
    EXPECT_EQ(played("Effects/Audio/CoinWin").size(), 1u) << "no chime without isWin";
}

TEST_F(PlayersTest, ChimeChecksTheSwitchWhenItSounds)
{
    setMusic(1);
    game.component<shell::myVFX>().playStars();
    EXPECT_EQ(played("Effects/Audio/Stars").size(), 1u);
    // Switched off after the effect's own sound but before the chime is due. A switch read only
    // once, when the effect starts, would let the chime through.
    setMusic(0);
    game.seconds(0.6f);
    EXPECT_TRUE(played("Effects/Audio/CoinWin").empty());
}

TEST_F(PlayersTest, EveryEffectOperationShowsItsElementAndPlaysItsSound)
{
    setMusic(1);
    auto& vfx = game.component<shell::myVFX>();
    struct Case {
        std::function<void()> play;
        const char* effect;
        const char* sound;
    };
    const std::vector<Case> cases{
        {[&] { vfx.playElectic(); }, "Effects/Electric", "Effects/Audio/Electric"},
        {[&] { vfx.playStars(); }, "Effects/Stars", "Effects/Audio/Stars"},
        {[&] { vfx.playHeart(); }, "Effects/Heart", "Effects/Audio/Heart"},
        {[&] { vfx.playMoney(false); }, "Effects/Money", "Effects/Audio/Money"},
        {[&] { vfx.playGemGreen(false); }, "Effects/GemGreen", "Effects/Audio/Gem"},
        {[&] { vfx.playExplosionRainbow(false); }, "Effects/Rainbow", "Effects/Audio/Explosion"},
        {[&] { vfx.playSkull(); }, "Effects/Skull", "Effects/Audio/Skull"},
        {[&] { vfx.playCoinSingle(); }, "Effects/CoinSingle", "Effects/Audio/Stars"},
    };
    for (const Case& c : cases) {
        // Compared with the count before the call because effects share sources: the stars and the
        // single coin both use "Effects/Audio/Stars", so its list goes to 1 in the second case and
        // to 2 in the last.
        std::size_t before = played(c.sound).size();
        c.play();
        EXPECT_TRUE(game.element(c.effect).activeSelf()) << c.effect;
        EXPECT_EQ(played(c.sound).size(), before + 1) << c.sound;
    }
}

TEST_F(PlayersTest, EffectsSwitchThemselvesOffAndCoinSpillRestartsEachTime)
{
    auto& vfx = game.component<shell::myVFX>();
    vfx.playHeart();
    game.seconds(2.0f);
    EXPECT_FALSE(game.element("Effects/Heart").activeSelf()) << "an effect ends by itself";

    // Two components of the same element: the particle effect counts how often it was played, the
    // burst tells how long it has been running.
    auto* coins = game.element("Effects/CoinsTop").get<engine::ParticleEffect>();
    auto* burst = game.element("Effects/CoinsTop").get<shell::EffectBurst>();
    vfx.playCoinsSpil();
    int firstPlays = coins->playCount();
    game.seconds(0.5f);
    // Half a second has run; the lower bound of 0.4 leaves room for frame steps. It proves that
    // the clock was moving before the restart.
    EXPECT_GT(burst->elapsed(), 0.4f);
    vfx.playCoinsSpil();
    EXPECT_EQ(coins->playCount(), firstPlays + 1);
    // An exact zero is safe to compare, because no frame runs between the second call and this
    // check.
    EXPECT_EQ(burst->elapsed(), 0.0f) << "the second call starts the burst over";
    // One call lights all four edges, though only the top one is timed above.
    for (const char* side : {"Effects/CoinsTop", "Effects/CoinsRight", "Effects/CoinsLeft", "Effects/CoinsBottom"})
        EXPECT_TRUE(game.element(side).activeSelf()) << side;
}

TEST_F(PlayersTest, SoundPlayerObeysTheSwitch)
{
    auto& music = game.component<shell::myMusic>();
    const std::vector<std::pair<std::function<void()>, const char*>> cases{
        {[&] { music.buttonClicked(); }, "Sound/Button"},       {[&] { music.winClicked(); }, "Sound/Win"},
        {[&] { music.spinButtonClicked(); }, "Sound/SpinButton"}, {[&] { music.coinSpilClicked(); }, "Sound/CoinSpill"},
        {[&] { music.spinWheelClicked(); }, "Sound/WheelSpin"},  {[&] { music.swipeWheelClicked(); }, "Sound/Swipe"},
        {[&] { music.scratchlPlay(); }, "Sound/Scratch"},       {[&] { music.clawMachinePlay(); }, "Sound/ClawMove"},
        {[&] { music.hitWoodPlay(); }, "Sound/WoodHit"},
    };
    for (const auto& [play, path] : cases) {
        // Off comes first so that one count serves both halves: the silent call must leave it
        // unchanged, and the next call, with the switch on, must raise it by one.
        setMusic(0);
        std::size_t before = played(path).size();
        play();
        EXPECT_EQ(played(path).size(), before) << path << " sounded with the switch off";
        setMusic(1);
        play();
        EXPECT_EQ(played(path).size(), before + 1) << path;
    }
    std::size_t knocks = played("Sound/WoodHit").size();
    // Two calls with no frame between them, so the first knock is still sounding when the second
    // comes. It must neither swallow nor replace it in the list.
    music.hitWoodPlay();
    music.hitWoodPlay();
    EXPECT_EQ(played("Sound/WoodHit").size(), knocks + 2) << "quick knocks each sound";
    // The loop above left the switch at 1, so the first call gives 0 and the second brings back 1.
    // The fallback of 1 makes the first check fail if nothing was stored.
    music.triggerMusic();
    EXPECT_EQ(game.prefs.getInt(core::Pref::PREF_SETTINGS_MUSIC.key, 1), 0);
    music.triggerMusic();
    EXPECT_EQ(game.prefs.getInt(core::Pref::PREF_SETTINGS_MUSIC.key, 1), 1);
}

TEST_F(PlayersTest, MainSongPlaysTheCurrentGamesTrackAndStopsAllWhenSoundIsOff)
{
    auto& song = game.component<shell::MainSong>();
    auto* wheelTrack = song.audioWheel.get();
    auto* slotsTrack = song.audioSlotMachine.get();
    ASSERT_NE(wheelTrack, nullptr);
    EXPECT_TRUE(wheelTrack->isPlaying()) << "the scene's Manager started the wheel's track";
    EXPECT_FALSE(slotsTrack->isPlaying());

    setMusic(0);
    // Changing the pref does not stop a track that is already playing; this call reads the switch
    // and stops it.
    song.initMainSong();
    EXPECT_FALSE(wheelTrack->isPlaying());

    setMusic(1);
    // The track follows the scene Manager's current game, not the stored one. Game 2 is the slot
    // machine.
    game.manager().WHICH_GAME = 2;
    song.initMainSong();
    EXPECT_TRUE(slotsTrack->isPlaying());
    EXPECT_FALSE(wheelTrack->isPlaying());
    // Ids run from 1 to 7. For 9 the call neither starts a track nor stops the one that is
    // playing.
    game.manager().WHICH_GAME = 9;
    song.initMainSong();
    EXPECT_TRUE(slotsTrack->isPlaying()) << "an unknown game changes nothing";
}

TEST_F(PlayersTest, OneMusicPlayerSurvivesSceneLoadsAndSwitchesToEachGamesTrack)
{
    // The address is kept to show, after the load, that the very same player is still there; a
    // count of one alone would also fit a player that was replaced by a new one.
    auto* song = &game.component<shell::MainSong>();
    game.load("SlotMachine");
    game.frames(2);
    EXPECT_EQ(game.runtime().persistentScene().findComponents<shell::MainSong>().size(), 1u);
    EXPECT_EQ(&game.component<shell::MainSong>(), song);
    EXPECT_TRUE(song->audioSlotMachine->isPlaying());
    EXPECT_FALSE(song->audioWheel->isPlaying());
    game.load("TurnWheel");
    game.frames(2);
    EXPECT_TRUE(song->audioWheel->isPlaying());
    EXPECT_FALSE(song->audioSlotMachine->isPlaying());
}

TEST_F(PlayersTest, EachGamesLoopIsSynthesisedOnceHoweverOftenItsSceneComesBack)
{
    std::map<core::GameId, int> syntheses;
    for (const core::GameInfo& info : core::kGames) {
        // Defines each track again under its own name with a generator that counts its runs. The
        // id is captured by value because the generator runs later, when the library is first
        // asked for the clip. SetUp already played the wheel's track from the harness's
        // definition, so its count of 1 also needs the new definition to be used.
        game.audio.define(shell::clips::musicOf(info.id), [&syntheses, id = info.id] {
            ++syntheses[id];
            return shell::sounds::musicLoopPcm(id);
        }, engine::ClipStorage::Compressed);
    }
    app::boundAudio(game.audio);
    // By the second round every other track has been asked for since a game's first visit. If the
    // library could not keep them all, one would have been dropped and synthesised again, and its
    // count would be 2.
    for (int visit = 0; visit < 2; ++visit) {
        for (const core::GameInfo& info : core::kGames) {
            game.load(std::string(info.sceneName));
            game.frames(2);
        }
    }
    // Each scene's Manager started its track (asking the library for it) on both visits.
    for (const core::GameInfo& info : core::kGames)
        EXPECT_EQ(syntheses[info.id], 1) << info.sceneName;
    // Counts of 1 would also come from a library that keeps everything without a limit, so the
    // total has to stay within the app's budget too.
    EXPECT_LE(game.audio.compressedBytes(), app::kKeptMusicBytes);
}

TEST(StartUpTest, FreshInstallForwardsToTheWheelAfterTwoSeconds)
{
    GameHarness game;
    game.load("Start");
    // 1.9 seconds is still before the two-second wait ends; the 0.2 added below brings it to 2.1,
    // just past it.
    game.seconds(1.9f);
    EXPECT_EQ(game.runtime().scene().name(), "Start");
    game.seconds(0.2f);
    EXPECT_EQ(game.runtime().scene().name(), "TurnWheel");
}

TEST(StartUpTest, ForwardsToTheStoredGameAndOpensTheWheelForAnUnknownOne)
{
    // 2 is a real game, while 9 lies above the ids and 0 below them. Each case gets its own
    // harness, so neither the stored value nor the log carries over.
    for (auto [stored, expected] : {std::pair{2, "SlotMachine"}, std::pair{9, "TurnWheel"}, std::pair{0, "TurnWheel"}}) {
        GameHarness game;
        game.prefs.setInt(core::Pref::PREF_WHICH_GAME.key, stored);
        game.load("Start");
        game.seconds(2.5f);
        EXPECT_EQ(game.runtime().scene().name(), expected) << "stored " << stored;
        // Works both ways: the message must appear for 9 and 0 and must be absent for 2.
        EXPECT_EQ(game.log.contains("is not a game id 1 to 7; opening TurnWheel"), stored != 2) << "stored " << stored;
    }
}

TEST(StartUpTest, ASceneThatDoesNotLoadFallsBackToTheWheel)
{
    // The process id keeps test processes that run at the same time out of each other's folder.
    auto folder = std::filesystem::temp_directory_path() / ("pillowick-startup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The stream is a temporary that closes at the end of the statement, so each file is complete
    // on disk before a scene is loaded from it.
    auto write = [&](const char* name, const char* text) { std::ofstream(folder / name) << text; };
    write("Start.json", R"({"name": "Start", "elements": [{"name": "Canvas", "components": [{"type": "GoToScene"}]}]})");
    // Cut off inside the array: the file exists but is not valid JSON, so the load fails on its
    // content and not on a missing file.
    write("SlotMachine.json", R"({"name": "SlotMachine", "elements": [)");
    write("TurnWheel.json", R"({"name": "TurnWheel", "elements": []})");
    test_support::HeadlessRuntime game({.sceneDirectory = folder});
    // The runtime is used without the game harness so that it can read scenes from the folder
    // above. GoToScene is the only component type those scenes name, so it is the only one
    // registered.
    game.registry.add<shell::GoToScene>();
    game.prefs.setInt(core::Pref::PREF_WHICH_GAME.key, core::Cons::GAME_SLOT_MACHINE);
    ASSERT_TRUE(game.runtime().loadSceneNow("Start"));
    // 140 frames of 1/60 second are about 2.33 seconds, past the two-second wait.
    for (int frame = 0; frame < 140; ++frame)
        game.runtime().frame(1.0 / 60.0);
    EXPECT_EQ(game.runtime().scene().name(), "TurnWheel");
    EXPECT_TRUE(game.log.contains("The scene \"SlotMachine\" of the stored game did not load; opening TurnWheel"));
    std::filesystem::remove_all(folder);
}

TEST(GameBarTest, CurrentGameIsIgnoredAndAnotherIsStoredAndLoaded)
{
    GameHarness game;
    game.load("TurnWheel");
    game.frames(1);
    ASSERT_TRUE(game.runtime().input().tap(game.element("GameBar/Wheel")));
    game.frames(2);
    EXPECT_EQ(game.runtime().scene().name(), "TurnWheel");
    // The tile takes the tap, but for the game already running nothing is written: the key is
    // still absent, not merely equal to 1.
    EXPECT_FALSE(game.prefs.hasKey(core::Pref::PREF_WHICH_GAME.key));

    ASSERT_TRUE(game.runtime().input().tap(game.element("GameBar/Slots")));
    game.frames(2);
    EXPECT_EQ(game.runtime().scene().name(), "SlotMachine");
    // The fallback of 1 differs from the expected 2, so a key that was never stored cannot pass.
    // The last check of this test expects 1 and uses 0 for the same reason.
    EXPECT_EQ(game.prefs.getInt(core::Pref::PREF_WHICH_GAME.key, 1), 2);

    ASSERT_TRUE(game.runtime().input().tap(game.element("GameBar/KnifeHit")));
    game.frames(2);
    EXPECT_EQ(game.runtime().scene().name(), "KnifeHit");
    EXPECT_EQ(game.prefs.getInt(core::Pref::PREF_WHICH_GAME.key, 1), 4);

    ASSERT_TRUE(game.runtime().input().tap(game.element("GameBar/LuckyScratch")));
    game.frames(2);
    EXPECT_EQ(game.runtime().scene().name(), "LuckyScratch");
    EXPECT_EQ(game.prefs.getInt(core::Pref::PREF_WHICH_GAME.key, 1), 7);

    for (engine::Element* tile : game.element("GameBar").children()) {
        auto* button = tile->get<engine::Button>();
        // Children without a button and tiles that can be used are skipped; for a locked tile,
        // tap() has to report that nothing took it.
        if (button && !button->interactable) {
            EXPECT_FALSE(game.runtime().input().tap(*tile)) << tile->name() << ": games still to come are locked";
        }
    }
    // Calls the handler itself instead of tapping the tile. From another game it must store 1 and
    // load the wheel, where the tap at the start of this test did neither.
    game.component<shell::SceneController>().click_blue_spin_wheel();
    game.frames(2);
    EXPECT_EQ(game.runtime().scene().name(), "TurnWheel");
    EXPECT_EQ(game.prefs.getInt(core::Pref::PREF_WHICH_GAME.key, 0), 1);
}

} // namespace
} // namespace games_test
