#pragma once
// Counts the game code running now (a frame, an input step, a tap from the driver). While any runs,
// the runtime defers what must not happen under it (loadSceneNow waits for the frame's end). A Scope
// marks one stretch of game code and ends it on every way out, a thrown exception included.
// Private to the engine.

namespace engine::detail {

class BusyCounter {
public:
    class [[nodiscard]] Scope {
    public:
        explicit Scope(BusyCounter& counter) : counter_(counter) { ++counter_.depth_; }
        ~Scope() { --counter_.depth_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        BusyCounter& counter_;
    };

    [[nodiscard]] Scope enter() { return Scope(*this); }
    [[nodiscard]] bool busy() const { return depth_ > 0; }

private:
    int depth_ = 0;
};

} // namespace engine::detail
