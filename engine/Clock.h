#pragma once
// Game time. The main loop is handed each frame's duration; nothing here reads the wall clock, so
// tests own time. Headless runs use 1/60 s frames and the 0.02 s fixed step.

#include <cstdint>

namespace engine {

struct Clock {
    static constexpr double kFixedStep = 0.02;
    double time = 0;            // game seconds since start
    float deltaTime = 0;        // this frame's duration (inside fixed steps: the fixed step)
    float fixedDeltaTime = static_cast<float>(kFixedStep);
    std::uint64_t frameCount = 0;
    std::uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
};

} // namespace engine
