#pragma once
// Game time. The main loop is handed each frame's duration; nothing here reads the wall clock, so
// tests own time. Headless runs use 1/60 s frames and the 0.02 s fixed step.

#include <cstdint>

namespace engine {

struct Clock {
    static constexpr double kFixedStep = 0.02;
    // A wait due within this much of the current time is due now: a due time that is a sum of rounded
    // seconds may land a hair above the frame's time meant to reach it, and must not cost a frame.
    static constexpr double kDueTolerance = 1e-6;
    double time = 0;            // game seconds since start
    float deltaTime = 0;        // this frame's duration (inside fixed steps: the fixed step)
    float fixedDeltaTime = static_cast<float>(kFixedStep);
    std::uint64_t frameCount = 0;
    std::uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
};

} // namespace engine
