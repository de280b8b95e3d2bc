#pragma once
// The game's one random source, seedable (--seed) so a run can be repeated exactly.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) { }
    void reseed(std::uint64_t seed) { engine_.seed(seed); }
    // Uniform integer in [low, high], both included.
    [[nodiscard]] int intInclusive(int low, int high);
    // Uniform float in [low, high).
    [[nodiscard]] float floatRange(float low, float high);
    [[nodiscard]] float value01() { return floatRange(0, 1); }

private:
    std::mt19937_64 engine_;
};

} // namespace engine
