#pragma once
// What a component implements to follow a finger (a scratch card's brush, a slider): derive from
// Component and from PointerHandler, and give the element a size. A press that lands on the element
// (the topmost one under the finger that takes pointer input; the handler makes its element take it)
// starts a drag: onPointerDown, then onPointerDrag for every move while the pointer stays held,
// wherever it goes, even off the element, then onPointerUp where it is let go. All of it runs in the
// input step of the frame. A handler that is disabled, or whose element goes inactive or is destroyed,
// while held hears nothing more of that drag. A button on the same element still gets its press,
// release and click.

#include "engine/Math.h"

namespace engine {

struct PointerEvent {
    Vec2 screenPoint; // logical screen pixels, (0,0) top left, 720 x 1280
    Vec2 scenePoint;  // the same point in scene coordinates (origin at the centre, y up), as worldPosition()
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent& /*event*/) { }
    virtual void onPointerDrag(const PointerEvent& /*event*/) { }
    virtual void onPointerUp(const PointerEvent& /*event*/) { }

protected:
    PointerHandler() = default;
    PointerHandler(const PointerHandler&) = default;
    PointerHandler& operator=(const PointerHandler&) = default;
};

} // namespace engine
