#pragma once
// A game scene as the scene benchmarks run it: the real scene data with the games' generated art
// (the clips stay the harness's short silences), the offscreen software renderer they draw it with,
// and their main's run.

#include "GameHarness.h"

#include "app/GameHooks.h"
#include "engine/AudioLibrary.h"
#include "frontend/OffscreenRenderer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace games_bench {

class BenchScene {
public:
    explicit BenchScene(const std::string& sceneName)
    {
        engine::AudioLibrary unusedClips;
        app::registerGameAssets(game.sprites, unusedClips);
        game.load(sceneName);
    }
    games_test::GameHarness game;
};

// The renderer, or null with the benchmark skipped, saying why.
inline std::unique_ptr<frontend::OffscreenRenderer> openOffscreen(benchmark::State& state, engine::SpriteLibrary& sprites)
{
    auto opened = frontend::OffscreenRenderer::create(sprites, nullptr);
    if (!opened) {
        state.SkipWithError(opened.error.c_str());
        return nullptr;
    }
    return std::move(opened.value);
}

// Runs the benchmarks registered so far, with the command line's options: main's whole work.
inline int runRegisteredBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace games_bench
