#pragma once
// Input routing: the pointer and the back key, queued by the frontend (or the driver) and handled in
// the input step of the frame. A press goes to what it lands on (see HitTest): a button is pressed,
// a pointer handler hears onPointerDown; moves while held go to that element's pointer handlers as
// drags, wherever the pointer is; the release lets the button go (a click when released on it) and
// ends the drag. Tapping an input field focuses it, a press on anything else takes the focus away.
// The back key goes to every active component. Points are logical screen pixels ((0,0) top left,
// 720 x 1280), as the frontend sees them.

#include "engine/HitTest.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <vector>

namespace engine {

class Element;
class InputField;
class Runtime;

namespace detail {
class BusyCounter;
}

class InputRouter {
public:
    InputRouter(Runtime& runtime, detail::BusyCounter& busy);
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // Queued for the next input step. A move counts only while the pointer is held.
    void pointerDown(Vec2 screenPoint);
    void pointerMove(Vec2 screenPoint);
    void pointerUp(Vec2 screenPoint);
    void backKey();
    // Handles the queued input now (the frame's first step; also for callers between frames).
    void processInput();

    [[nodiscard]] Element* pointerTargetAt(Vec2 screenPoint) const { return hitTest_.pointerTargetAt(screenPoint); }
    [[nodiscard]] Element* controlAt(Vec2 screenPoint) const { return hitTest_.controlAt(screenPoint); }

    // Press and release on a control, as a finger would, at once. False when it is not active in the
    // hierarchy or not interactable. Tapping an input field focuses it.
    bool tap(Element& control);
    bool press(Element& control);
    bool release(Element& control);
    // The input field the last tap focused, or null.
    [[nodiscard]] InputField* focusedInputField() const;

private:
    struct QueuedPointer {
        enum class Kind { Down, Move, Up } kind;
        Vec2 screenPoint;
    };
    void handlePointer(const QueuedPointer& event);
    void dispatchBackKey();

    Runtime& runtime_;
    detail::BusyCounter& busy_;
    HitTest hitTest_;
    std::vector<QueuedPointer> pointerEvents_;
    int backKeys_ = 0;
    Ref<Element> pressedControl_;
    Ref<Element> focusedControl_;
};

} // namespace engine
