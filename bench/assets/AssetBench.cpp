// What a scene that comes back costs once its art and music were dropped by the bounded caches: its
// music loop synthesised again, its background painted again and averaged down to the size the
// default window (450 x 800) draws it at.

#include "app/GameHooks.h"
#include "core/GameTable.h"
#include "engine/AudioLibrary.h"
#include "engine/gfx/SpriteLibrary.h"
#include "frontend/TextureStore.h"
#include "shell/sound/ClipNames.h"

#include <benchmark/benchmark.h>

namespace {

void musicLoopSynthesised(benchmark::State& state)
{
    const core::GameId game = core::kGames[static_cast<std::size_t>(state.range(0))].id;
    for (auto _ : state) {
        engine::SpriteLibrary sprites;
        engine::AudioLibrary audio;
        app::registerGameAssets(sprites, audio);
        const engine::AudioClip* loop = audio.get(shell::clips::musicOf(game));
        benchmark::DoNotOptimize(loop->samples.data());
    }
    state.SetLabel(std::string(core::kGames[static_cast<std::size_t>(state.range(0))].sceneName));
}
BENCHMARK(musicLoopSynthesised)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

void backgroundPaintedAndAveragedDown(benchmark::State& state)
{
    engine::SpriteLibrary sprites;
    engine::AudioLibrary audio;
    app::registerGameAssets(sprites, audio);
    sprites.setKeptBytes(0);
    for (auto _ : state) {
        sprites.newFrame(); // drops the last one: painted again below
        const engine::Bitmap* background = sprites.get("treasure/background");
        engine::Bitmap drawn = frontend::TextureStore::downscaled(*background, 450, 800);
        benchmark::DoNotOptimize(drawn.pixels.data());
    }
}
BENCHMARK(backgroundPaintedAndAveragedDown)->Unit(benchmark::kMillisecond);

void backgroundAveragedDown(benchmark::State& state)
{
    engine::SpriteLibrary sprites;
    engine::AudioLibrary audio;
    app::registerGameAssets(sprites, audio);
    const engine::Bitmap background = *sprites.get("treasure/background");
    for (auto _ : state) {
        engine::Bitmap drawn = frontend::TextureStore::downscaled(background, 450, 800);
        benchmark::DoNotOptimize(drawn.pixels.data());
    }
}
BENCHMARK(backgroundAveragedDown)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
