// dropcoin_distribution [DROPS] [SEED]: drops the coin at random moments of the slide on the real scene
// and Box2D, headless, and prints how often each slot is hit, what it pays and what a drop pays on
// average. The operator tunes the slot table by it. Not a test: run it by hand.

#include "DropCoinTable.h"

#include "engine/Random.h"

#include <array>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    int drops = argc > 1 ? std::atoi(argv[1]) : 1000;
    std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 2026;
    games_test::GameHarness game(seed);
    games_test::DropCoinTable table(game);
    engine::Random moments(seed);
    std::array<int, 5> hits{};
    int countedFromRest = 0;
    int hung = 0;
    float longestFall = 0;
    double paid = 0;
    for (int drop = 0; drop < drops; ++drop) {
        // Any moment of one back-and-forth sweep of the slide, which takes 136 frames.
        game.frames(moments.intInclusive(0, 135));
        games_test::DropCoinTable::Fall fall = table.dropAndWait();
        if (!fall.landed) {
            ++hung;
            break;
        }
        int slot = table.controller().collectedRewardIndex;
        ++hits[static_cast<std::size_t>(slot)];
        countedFromRest += fall.restingAt.y >= games_test::DropCoinTable::kSlotTop ? 1 : 0;
        longestFall = std::max(longestFall, fall.seconds);
        paid += table.payOf(slot);
        game.manager().claimRewardGeneral();
        game.frames(1);
    }
    std::printf("%d drops at random moments of the slide, seed %llu\n\n", drops, static_cast<unsigned long long>(seed));
    std::printf("| slot | pays | drops | share |\n|---|---|---|---|\n");
    for (std::size_t i = 0; i < hits.size(); ++i) {
        std::printf("| Slot%02zu | %d | %d | %.1f %% |\n", i + 1, table.payOf(static_cast<int>(i)), hits[i],
                    100.0 * hits[i] / drops);
    }
    std::printf("\naverage pay per drop %.2f coins; longest fall %.2f s; counted from rest %d; hung %d\n",
                paid / drops, longestFall, countedFromRest, hung);
    return hung == 0 ? 0 : 1;
}
