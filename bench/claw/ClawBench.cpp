// What a frame of the claw machine costs with its full heap at rest and while the claw grabs, and how
// often a pull at a random steering position catches something, with the mean payout of a pull.

#include "GameHarness.h"

#include "engine/ui/Text.h"
#include "games/claw/ClawController.h"
#include "games/claw/ControllerClawMachine.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

using ClawMachine::ControllerClawMachine;

// The claw scene with its heap thrown in and settled.
struct ClawTable {
    ClawTable()
    {
        game.load("ClawMachine");
        game.seconds(4.0f);
        claw = ControllerClawMachine::ins();
    }
    [[nodiscard]] bool popupShown() const { return game.element("Overlay/RewardPopup").activeSelf(); }
    // Pulls from local x `x` and plays until the popup; answers the coins it shows (-1: no result).
    int pullFrom(float x)
    {
        auto& clawElement = claw->clawController->element();
        clawElement.setLocalPosition({x, claw->clawController->startPositionY});
        claw->PullReward();
        for (int frame = 0; frame < 20 * 60 && !popupShown(); ++frame)
            game.frames(1);
        if (!popupShown())
            return -1;
        return std::stoi(game.element("Overlay/RewardPopup/Card/Amount").get<engine::Text>()->text);
    }

    games_test::GameHarness game{11};
    ControllerClawMachine* claw = nullptr;
};

void BM_ClawFrameWithFullHeap(benchmark::State& state)
{
    ClawTable table;
    for (auto _ : state)
        table.game.frames(1);
    state.counters["items"] = static_cast<double>(table.claw->rewardsContainer->childCount());
}
BENCHMARK(BM_ClawFrameWithFullHeap);

void BM_ClawFrameDuringAPull(benchmark::State& state)
{
    // Frames of pulls only: the descent into the heap, the closing, the rise and the count.
    ClawTable table;
    table.claw->PullReward();
    for (auto _ : state) {
        if (table.popupShown()) {
            state.PauseTiming();
            table.game.manager().claimRewardGeneral();
            table.game.seconds(3.0f);
            table.claw->PullReward();
            state.ResumeTiming();
        }
        table.game.frames(1);
    }
}
BENCHMARK(BM_ClawFrameDuringAPull);

// Not a speed figure: 500 pulls at random steering positions (whole steps of 13 between the bounds),
// each on a fresh heap, counting the pulls that catch anything and the coins they pay.
void BM_ClawCatchRate(benchmark::State& state)
{
    constexpr int kPulls = 500;
    for (auto _ : state) {
        ClawTable table;
        std::mt19937 positions(2024);
        const int steps = (table.claw->clawController->xMaxValue - table.claw->clawController->xMinValue) / 13;
        std::uniform_int_distribution<int> step(0, steps);
        int catches = 0;
        int hung = 0;
        long long coins = 0;
        for (int pull = 0; pull < kPulls; ++pull) {
            float x = static_cast<float>(table.claw->clawController->xMinValue + 13 * step(positions));
            int paid = table.pullFrom(x);
            if (paid < 0) {
                ++hung;
                break;
            }
            catches += paid > 0 ? 1 : 0;
            coins += paid;
            table.game.manager().claimRewardGeneral();
            table.game.seconds(3.0f);
        }
        state.counters["catch_rate"] = static_cast<double>(catches) / kPulls;
        state.counters["mean_payout"] = static_cast<double>(coins) / kPulls;
        state.counters["hung"] = hung;
    }
}
BENCHMARK(BM_ClawCatchRate)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
