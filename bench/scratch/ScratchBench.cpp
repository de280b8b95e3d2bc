// What scratching costs: one brush move over the lucky scratch card's cover (540 x 320, brush radius
// 34, a finger's move of 20 px in a frame), handing the cover to the sprite library for drawing, and a
// whole frame of the game's scene while a finger drags across the card.

#include "app/GameHooks.h"
#include "core/BuildSettings.h"
#include "engine/gfx/Painter.h"
#include "engine/gfx/SpriteLibrary.h"
#include "engine/ui/ScratchCard.h"
#include "engine/ui/ScratchSurface.h"
#include "platform/ads/FakeAdSdk.h"
#include "tests/support/HeadlessRuntime.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

namespace {

constexpr float kRadius = 34;

engine::Bitmap cardCover() { return engine::Painter::canvas(540, 320, engine::Color{0.8f, 0.8f, 0.85f, 1}); }

// A point on a zigzag across the card, 20 px further along for each step.
engine::Vec2 along(int step)
{
    int row = (step / 27) % 8;
    float x = static_cast<float>(step % 27) * 20;
    return {row % 2 == 0 ? x : 540 - x, 20 + static_cast<float>(row) * 40};
}

void BM_BrushMove(benchmark::State& state)
{
    engine::ScratchSurface surface(cardCover());
    int step = 0;
    for (auto _ : state) {
        if (step % (27 * 8) == 0)
            surface.restore();
        surface.eraseStroke(along(step), along(step + 1), kRadius);
        ++step;
        benchmark::DoNotOptimize(surface.clearedPixels());
    }
}
BENCHMARK(BM_BrushMove);

void BM_PublishCover(benchmark::State& state)
{
    engine::ScratchSurface surface(cardCover());
    engine::SpriteLibrary sprites;
    for (auto _ : state) {
        sprites.replace("scratch-card", surface.visible());
        benchmark::DoNotOptimize(sprites.version("scratch-card"));
    }
}
BENCHMARK(BM_PublishCover);

// The game's scene, its card switched on, with a finger moving 20 px across it every frame.
void BM_FrameWhileScratching(benchmark::State& state)
{
    test_support::HeadlessRuntime headless({.sceneDirectory = std::filesystem::path(PILLOWICK_SOURCE_DIR) / "scenes"});
    core::BuildSettings settings;
    settings.serverAddress = "https://game.test";
    settings.connectivityUrl = "https://game.test/ping";
    settings.passwordPrefix = "PreF";
    settings.passwordSuffix = "SufX";
    platform::FakeAdSdk ads;
    app::registerGameComponents(headless.registry);
    app::registerGameAssets(headless.sprites, headless.audio);
    engine::Runtime& runtime = headless.runtime();
    runtime.provide<core::BuildSettings>(settings);
    runtime.provide<platform::AdSdk>(ads);
    if (!runtime.loadSceneNow("LuckyScratch")) {
        state.SkipWithError("the LuckyScratch scene did not load");
        return;
    }
    runtime.frame(1.0 / 60);
    auto* card = runtime.scene().findComponent<engine::ScratchCard>();
    card->setInputEnabled(true);
    // The cover spans screen x 90..630, y 460..780: the zigzag is moved onto it.
    auto onScreen = [](engine::Vec2 p) { return engine::Vec2{90 + p.x, 460 + p.y}; };
    int step = 0;
    runtime.input().pointerDown(onScreen(along(0)));
    for (auto _ : state) {
        if (++step % (27 * 8) == 0)
            card->clearInstantly(); // a fresh cover before the card would reveal
        runtime.input().pointerMove(onScreen(along(step)));
        runtime.frame(1.0 / 60);
    }
    runtime.input().pointerUp(onScreen(along(step)));
    headless.shutdown();
}
BENCHMARK(BM_FrameWhileScratching);

} // namespace

BENCHMARK_MAIN();
