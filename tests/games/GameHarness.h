#pragma once
// A headless game for the tests of the fortune wheel, the slot machine and the shell players: the
// headless runtime (scripted HTTP: every request fails unless a test scripts it; in-memory settings)
// with a scripted ad SDK, loading the real scene data of the repository. Clips are short silences, so
// sounds are recorded (AudioSource::playedClips) without synthesising the music.

#include "core/BuildSettings.h"
#include "core/Manager.h"
#include "engine/Runtime.h"
#include "platform/ads/FakeAdSdk.h"
#include "tests/support/HeadlessRuntime.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace games_test {

class GameHarness : public test_support::HeadlessRuntime {
public:
    // `http`: a client to use instead of the scripted one (tests against a real server).
    // A returning player has seen the first-run panels (the language intro and the survey opener's two
    // showings), which would otherwise cover the game; a fresh install has seen nothing.
    enum class Install { Returning, Fresh };

    explicit GameHarness(std::uint64_t seed = 7, platform::HttpClient* http = nullptr, Install install = Install::Returning);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Loads a scene of scenes/ now, between frames.
    void load(const std::string& name);
    void frames(int count);
    void seconds(float seconds) { frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    [[nodiscard]] engine::Element* find(std::string_view path) const { return runtime().scene().find(path); }
    [[nodiscard]] engine::Element& element(std::string_view path) const;
    template<class T>
    [[nodiscard]] T& component() const
    {
        T* found = runtime().find<T>();
        if (!found)
            throw std::runtime_error("no such component in the scene");
        return *found;
    }
    [[nodiscard]] core::Manager& manager() const { return component<core::Manager>(); }
    // Claims the waiting reward through the Manager, plainly or doubled (as an earned rewarded ad
    // does), and answers the coins it added to the balance.
    enum class Claim { Single, Doubled };
    int claim(Claim kind) const
    {
        core::Manager& owner = manager();
        int before = owner.totalGold;
        if (kind == Claim::Doubled)
            owner.claimRewardDoubleGeneral();
        else
            owner.claimRewardGeneral();
        return owner.totalGold - before;
    }
    // Sets the game's random source to `seed` (the same as --seed would).
    void reseed(std::uint64_t seed) { runtime().random().reseed(seed); }

    // Provided to the runtime, which the destructor ends before these go.
    core::BuildSettings settings;
    platform::FakeAdSdk ads;
};

// The scenes of the games of core::kGames that are in scenes/ (a game whose scene is not written yet
// is left out), in table order: the tests that go over every game take them from here.
[[nodiscard]] std::vector<std::string> gameSceneNames();

// The first seed from `from` on whose draws, taken in order with `draw` from a fresh random source,
// satisfy `wanted`: lets a test make the game draw a chosen value without changing the game.
template<class Draws>
[[nodiscard]] std::uint64_t seedWhere(Draws wanted, std::uint64_t from = 1)
{
    for (std::uint64_t seed = from; seed < from + 1000000; ++seed) {
        engine::Random random(seed);
        if (wanted(random))
            return seed;
    }
    throw std::runtime_error("no seed found");
}

} // namespace games_test
