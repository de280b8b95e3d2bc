// What a frame of the knife hit costs at rest (the wheel turning) and in the middle of a turn: the
// knife is in a piece and rides the slowing wheel, the physics steps the knife's and the pieces' colliders. Measured headless as the
// game runs it, and with the frame drawn by the software renderer as a screenshot draws it.

#include "GameHarness.h"

#include "app/GameHooks.h"
#include "engine/AudioLibrary.h"
#include "frontend/OffscreenRenderer.h"
#include "games/knife/ControllerKnifeHit.h"
#include "games/knife/Knife.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using HitReward::ControllerKnifeHit;

// The knife-hit scene with the game's own art, its wheel turning.
struct KnifeScene {
    KnifeScene()
    {
        engine::AudioLibrary unusedClips;
        app::registerGameAssets(game.sprites, unusedClips);
        game.load("KnifeHit");
        game.frames(1);
        hit = ControllerKnifeHit::ins();
        if (!hit)
            throw std::runtime_error("the knife-hit scene has no controller");
    }

    [[nodiscard]] bool slowingWithTheKnifeIn() const
    {
        auto* knife = hit->knife ? hit->knife->get<HitReward::Knife>() : nullptr;
        return hit->turnRunning() && knife && !knife->isFlying() && hit->turnWheel;
    }
    // Claims whatever is waiting and throws again, up to the moment the knife is in.
    void startTurn()
    {
        if (hit->turnRunning()) {
            while (!hit->popupPanel->activeSelf())
                game.frames(1);
            game.manager().claimRewardGeneral();
        }
        game.frames(7);
        hit->HitReward();
        while (!slowingWithTheKnifeIn())
            game.frames(1);
    }

    games_test::GameHarness game;
    ControllerKnifeHit* hit = nullptr;
};

// Runs `frame` once per iteration, always while the knife rides the slowing wheel: when a turn ends,
// the next one is started with the clock stopped.
template<class Frame>
void framesMidTurn(benchmark::State& state, KnifeScene& scene, const Frame& frame)
{
    scene.startTurn();
    for (auto _ : state) {
        if (!scene.slowingWithTheKnifeIn()) {
            state.PauseTiming();
            scene.startTurn();
            state.ResumeTiming();
        }
        frame();
    }
}

void knifeHitFrameMidTurn(benchmark::State& state)
{
    KnifeScene scene;
    framesMidTurn(state, scene, [&scene] { scene.game.runtime().frame(1.0f / 60.0f); });
}
BENCHMARK(knifeHitFrameMidTurn);

// A frame at rest: no knife thrown, the wheel turning at full speed with its pieces' colliders.
void knifeHitFrameAtRest(benchmark::State& state)
{
    KnifeScene scene;
    for (auto _ : state)
        scene.game.runtime().frame(1.0f / 60.0f);
}
BENCHMARK(knifeHitFrameAtRest);

void knifeHitFrameMidTurnDrawn(benchmark::State& state)
{
    KnifeScene scene;
    auto opened = frontend::OffscreenRenderer::create(scene.game.sprites, nullptr);
    if (!opened) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    framesMidTurn(state, scene, [&scene, &opened] {
        scene.game.runtime().frame(1.0f / 60.0f);
        opened.value->draw(scene.game.runtime());
    });
}
BENCHMARK(knifeHitFrameMidTurnDrawn)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
