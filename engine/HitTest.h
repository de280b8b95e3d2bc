#pragma once
// Which element a finger at a point of the logical screen lands on. Elements are rectangles (their
// size, scaled by the parent chain, centred on their world position), hit in draw order: the last one
// drawn under the point that takes raycasts wins. Controls (buttons, input fields) and elements with
// a pointer handler take pointer input; images and texts marked raycastTarget block what lies below.
// A label or icon inside a control passes the press on to it. The persistent elements are drawn over
// the scene, so they are hit first.

#include "engine/Math.h"

namespace engine {

class Component;
class Element;
class Runtime;

class HitTest {
public:
    explicit HitTest(const Runtime& runtime) : runtime_(runtime) { }

    // The element a press at a point lands on: a control or a pointer handler's element; null if none
    // or if a blocking image lies above it.
    [[nodiscard]] Element* pointerTargetAt(Vec2 screenPoint) const;
    // The same, when it is a control (button or input field).
    [[nodiscard]] Element* controlAt(Vec2 screenPoint) const;

    [[nodiscard]] static bool isControl(const Element& element);
    // A component that hears the pointer now: a PointerHandler, active and enabled.
    [[nodiscard]] static bool hearsPointer(Component& component);
    // Logical screen pixels ((0,0) top left, y down) to scene coordinates (origin at the centre, y up).
    [[nodiscard]] static Vec2 sceneFromScreen(Vec2 screenPoint);

private:
    const Runtime& runtime_;
};

} // namespace engine
