// What a frame of the drop coin costs headless (game code, routines, Box2D and contact delivery; no
// drawing): mid-turn, with the coin falling through the 44 pins and 8 wall studs, and at rest, with the coin
// sliding along the top.

#include "DropCoinTable.h"

#include <benchmark/benchmark.h>

namespace {

// Frames measured per drop: the first 1.5 s of the fall, when the coin is among the pins.
constexpr int kFallFrames = 90;

void fallingCoinFrame(benchmark::State& state)
{
    games_test::GameHarness game;
    games_test::DropCoinTable table(game);
    int framesSinceDrop = kFallFrames;
    int drops = 0;
    bool dropped = false;
    for (auto _ : state) {
        if (framesSinceDrop >= kFallFrames) {
            state.PauseTiming();
            // A new coin on the slide (as a claim makes it), once the first one has been dropped.
            if (dropped)
                table.controller().ResetGame();
            dropped = true;
            game.frames(1);
            // Drop from a different spot each time, so the measured falls take different paths.
            // The slide's 69 spots are -442 + 13 k; stepping k by 7 visits them all in a scattered order.
            int spot = -442 + 13 * ((7 * drops++) % 69);
            if (!table.slideTo(spot)) {
                state.SkipWithError("the slide never reached the drop spot");
                break;
            }
            table.controller().DropCoin();
            framesSinceDrop = 0;
            state.ResumeTiming();
        }
        game.frames(1);
        ++framesSinceDrop;
    }
}
BENCHMARK(fallingCoinFrame);

void slidingCoinFrame(benchmark::State& state)
{
    games_test::GameHarness game;
    games_test::DropCoinTable table(game);
    for (auto _ : state)
        game.frames(1);
}
BENCHMARK(slidingCoinFrame);

} // namespace

BENCHMARK_MAIN();
