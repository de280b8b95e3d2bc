#include "GameHarness.h"

#include "ads/AdsComponents.h"
#include "core/CoreComponents.h"
#include "engine/audio/Synth.h"
#include "games/slots/SlotComponents.h"
#include "games/wheel/WheelComponents.h"
#include "platform/ads/AdSdk.h"
#include "shell/ShellComponents.h"
#include "shell/sound/ClipNames.h"

#include <stdexcept>

namespace games_test {

namespace {

void defineSilentClips(engine::AudioLibrary& audio)
{
    using namespace shell::clips;
    auto silent = [](float seconds) {
        return [seconds] { return engine::synth::toPcm(engine::synth::silence(seconds)); };
    };
    for (std::string_view name : {kButton, kWin, kSpinButton, kCoinSpill, kSwipe, kWheelSpin, kScratch, kClawMove,
                                  kWoodHit, kElectric, kGem, kHeart, kMoney, kStars, kSkull, kCoinWin, kExplosion})
        audio.define(name, silent(0.3f));
    for (std::string_view name : kMusic)
        audio.define(name, silent(1.0f));
}

} // namespace

GameHarness::GameHarness(std::uint64_t seed)
    : HeadlessRuntime({.sceneDirectory = std::filesystem::path(PILLOWICK_SOURCE_DIR) / "scenes"})
{
    reseed(seed);
    settings.serverAddress = "https://game.test";
    settings.connectivityUrl = "https://game.test/ping";
    settings.passwordPrefix = "PreF";
    settings.passwordSuffix = "SufX";
    core::registerCoreComponents(registry);
    ads::registerAdsComponents(registry);
    shell::registerShellComponents(registry);
    FortuneWheel::registerComponents(registry);
    SlotMachine::registerComponents(registry);
    defineSilentClips(audio);
    runtime().provide<core::BuildSettings>(settings);
    runtime().provide<platform::AdSdk>(ads);
}

GameHarness::~GameHarness() { shutdown(); }

void GameHarness::load(const std::string& name)
{
    if (!runtime().loadSceneNow(name))
        throw std::runtime_error("scene " + name + " did not load");
}

void GameHarness::frames(int count)
{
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

} // namespace games_test
