#pragma once
// A component that follows the pointer and writes down what it heard, "down 360,640" and the like
// (screen points), with the frame it came in, for the tests of drags through the runtime, the window
// and the driver.

#include "engine/Component.h"
#include "engine/Runtime.h"
#include "engine/ui/PointerHandler.h"

#include <cmath>
#include <string>
#include <vector>

namespace test_support {

class PointerRecorder final : public engine::Component, public engine::PointerHandler {
    PILLOWICK_COMPONENT(PointerRecorder)
public:
    struct Heard {
        std::string line;         // "down 360,640", "drag ...", "up ..."
        engine::Vec2 scenePoint;
        std::uint64_t frame;
    };
    std::vector<Heard> heard;

    [[nodiscard]] std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        for (const Heard& entry : heard)
            out.push_back(entry.line);
        return out;
    }

    void onPointerDown(const engine::PointerEvent& event) override { record("down", event); }
    void onPointerDrag(const engine::PointerEvent& event) override { record("drag", event); }
    void onPointerUp(const engine::PointerEvent& event) override { record("up", event); }

private:
    void record(const char* what, const engine::PointerEvent& event)
    {
        auto whole = [](float value) { return std::to_string(std::lround(value)); };
        heard.push_back({std::string(what) + " " + whole(event.screenPoint.x) + "," + whole(event.screenPoint.y),
            event.scenePoint, runtime().clock().frameCount});
    }
};

} // namespace test_support
