#pragma once
// A windowed run that shows the start-up scene and then every game scene in turn, each for a fixed
// stretch of real time, and quits after the last: what the memory and start-time measurements
// (scripts/measure-window-memory.sh) play, so the window draws, uploads and sounds all that a player
// visiting every game would.

#include <chrono>
#include <cstddef>

namespace engine {
class Runtime;
}

namespace app {

class SceneTour {
public:
    SceneTour(engine::Runtime& runtime, double secondsPerScene);

    // Between frames: moves on to the next scene once this one has had its time, or quits after the last.
    void beforeFrame();

private:
    using Clock = std::chrono::steady_clock;
    engine::Runtime& runtime_;
    Clock::duration perScene_;
    Clock::time_point sceneStarted_;
    bool started_ = false;
    std::size_t nextGame_ = 0;
};

} // namespace app
