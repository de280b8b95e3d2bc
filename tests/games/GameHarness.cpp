/*
 * Builds the headless game that the tests run in and moves it forward. The constructor points the
 * runtime at the repository's scenes, fixes the random seed, registers components and silent clips
 * and provides the settings and the ad SDK, all before a test loads its first scene. After load(),
 * a test looks up elements by path and lets time pass with frames(). A scene or element that
 * cannot be found throws, so a test stops at the cause.
 */
#include "GameHarness.h"

#include "app/GameHooks.h"
#include "core/GameTable.h"
#include "core/Pref.h"
#include "engine/audio/Synth.h"
#include "platform/ads/AdSdk.h"
#include "shell/sound/ClipNames.h"

#include <filesystem>
#include <stdexcept>

namespace games_test {

namespace {

void defineSilentClips(engine::AudioLibrary& audio)
{
    using namespace shell::clips;
    // Returns a generator for the audio library. The length is captured by value, because the
    // parameter is gone once silent() has returned.
    auto silent = [](float seconds) {
        return [seconds] { return engine::synth::toPcm(engine::synth::silence(seconds)); };
    };
    for (std::string_view name : {kButton, kWin, kSpinButton, kCoinSpill, kSwipe, kWheelSpin, kScratch, kClawMove,
                                  kWoodHit, kElectric, kGem, kHeart, kMoney, kStars, kSkull, kCoinWin, kExplosion})
        audio.define(name, silent(0.3f));
    for (const core::GameInfo& game : core::kGames)
        audio.define(musicOf(game.id), silent(1.0f));
}

} // namespace

GameHarness::GameHarness(std::uint64_t seed, platform::HttpClient* http, Install install)
    : HeadlessRuntime({.sceneDirectory = std::filesystem::path(PILLOWICK_SOURCE_DIR) / "scenes", .http = http})
{
    // Done before any scene is loaded, so the draws made during a scene's set-up repeat from run
    // to run too.
    reseed(seed);
    settings.serverAddress = "https://game.test";
    settings.connectivityUrl = "https://game.test/ping";
    settings.passwordPrefix = "PreF";
    settings.passwordSuffix = "SufX";
    app::registerGameComponents(registry);
    defineSilentClips(audio);
    runtime().provide<core::BuildSettings>(settings);
    runtime().provide<platform::AdSdk>(ads);
    if (install == Install::Returning) {
        core::Pref::FIRST_LANG.write(prefs, 1);
        core::Pref::TIMES_OP_SURV.write(prefs, 2);
    }
    // The overlay's connectivity check finds the network up unless a test says otherwise.
    HeadlessRuntime::http.answerAlways("ping", platform::FakeHttpClient::text("", 204));
}

GameHarness::~GameHarness() { shutdown(); }

void GameHarness::load(const std::string& name)
{
    if (!runtime().loadSceneNow(name))
        throw std::runtime_error("scene " + name + " did not load");
}

void GameHarness::frames(int count)
{
    // The step is fixed, so a test covers the same game time on a fast or a slow machine.
    for (int i = 0; i < count; ++i)
        runtime().frame(1.0f / 60.0f);
}

engine::Element& GameHarness::element(std::string_view path) const
{
    engine::Element* found = find(path);
    if (!found)
        throw std::runtime_error("no element " + std::string(path));
    return *found;
}

std::vector<std::string> gameSceneNames()
{
    std::vector<std::string> names;
    auto scenes = std::filesystem::path(PILLOWICK_SOURCE_DIR) / "scenes";
    for (const core::GameInfo& game : core::kGames) {
        std::string name(game.sceneName);
        // Checks the file first, so a listed name can be passed to load().
        if (std::filesystem::exists(scenes / (name + ".json")))
            names.push_back(std::move(name));
    }
    return names;
}

} // namespace games_test
