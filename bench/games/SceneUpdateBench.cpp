// What a game scene at rest costs between its draws: one frame of game logic (the runtime's frame:
// input, routines, every component's update, the physics steps due) and, separately, the renderer's
// collection of a frame's copy list (the walk over the element tree, the texture and text look-ups
// and the comparison with the frame on screen), timed on a frame that looks as the one just drawn so
// that nothing is drawn. The scenes are the games of core::kGames whose scene data exists, each let
// run two seconds after loading so that its start-up (reward displays appearing, music starting)
// is over.

#include "BenchScene.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr float kSettleSeconds = 2;

class SceneAtRest : public games_bench::BenchScene {
public:
    explicit SceneAtRest(const std::string& sceneName)
        : BenchScene(sceneName)
    {
        game.seconds(kSettleSeconds);
    }
};

void runtimeFrame(benchmark::State& state, const std::string& sceneName)
{
    SceneAtRest scene(sceneName);
    for (auto _ : state)
        scene.game.frames(1);
}

void collectFrame(benchmark::State& state, const std::string& sceneName)
{
    SceneAtRest scene(sceneName);
    auto opened = games_bench::openOffscreen(state, scene.game.sprites);
    if (!opened)
        return;
    frontend::Renderer& renderer = opened->renderer();
    for (auto _ : state) {
        state.PauseTiming();
        scene.game.frames(1);
        renderer.draw(scene.game.runtime()); // draws what changed
        state.ResumeTiming();
        benchmark::DoNotOptimize(renderer.draw(scene.game.runtime())); // the same frame: collected only
    }
}

} // namespace

int main(int argc, char** argv)
{
    for (const std::string& sceneName : games_test::gameSceneNames()) {
        benchmark::RegisterBenchmark(("runtimeFrame/" + sceneName).c_str(),
                                     [sceneName](benchmark::State& state) { runtimeFrame(state, sceneName); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("collectFrame/" + sceneName).c_str(),
                                     [sceneName](benchmark::State& state) { collectFrame(state, sceneName); })
            ->Unit(benchmark::kMicrosecond);
    }
    return games_bench::runRegisteredBenchmarks(argc, argv);
}
