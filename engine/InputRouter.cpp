/*
 * Queues pointer events and back keys, then drains them in processInput: pointer events first, in
 * arrival order, then the back keys. A Down stores the element it landed on in pressedControl_,
 * and the following Moves and Up are sent there until the Up clears it. Both remembered elements
 * are weak references, so one destroyed in the meantime reads as null. tap, press and release
 * bypass the queue and the hit test and act on the given control directly.
 */
#include "engine/InputRouter.h"

#include "engine/Runtime.h"
#include "engine/detail/BusyCounter.h"
#include "engine/detail/GuardedCall.h"
#include "engine/detail/RuntimeWalk.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

namespace {

using detail::guarded;

// The control's button when it takes taps now: active in the hierarchy, enabled and interactable.
Button* interactableButton(Element& control)
{
    auto* button = control.get<Button>();
    return control.activeInHierarchy() && button && button->isActiveAndEnabled() && button->interactable ? button
                                                                                                          : nullptr;
}

// Tells the pointer handlers on an element, collected first: a handler may add or destroy components.
void tellPointerHandlers(Log& log, const Element* element, void (PointerHandler::*hook)(const PointerEvent&),
                         const char* hookName, const PointerEvent& event)
{
    if (!element || !RuntimeWalk::inHierarchy(*element))
        return;
    std::vector<Ref<Component>> handlers;
    for (Component* component : element->components()) {
        if (HitTest::hearsPointer(*component))
            handlers.emplace_back(component);
    }
    for (Ref<Component>& handler : handlers) {
        // Checked again because an earlier handler may have destroyed or disabled this one. Going
        // through Ref makes a destroyed component read as null here.
        if (handler && HitTest::hearsPointer(*handler))
            guarded(log, *handler, hookName, [&] { (dynamic_cast<PointerHandler&>(*handler).*hook)(event); });
    }
}

} // namespace

InputRouter::InputRouter(Runtime& runtime, detail::BusyCounter& busy)
    : runtime_(runtime)
    , busy_(busy)
    , hitTest_(runtime)
{
}

void InputRouter::pointerDown(Vec2 screenPoint) { pointerEvents_.push_back({QueuedPointer::Kind::Down, screenPoint}); }

void InputRouter::pointerMove(Vec2 screenPoint) { pointerEvents_.push_back({QueuedPointer::Kind::Move, screenPoint}); }

void InputRouter::pointerUp(Vec2 screenPoint) { pointerEvents_.push_back({QueuedPointer::Kind::Up, screenPoint}); }

void InputRouter::backKey() { ++backKeys_; }

void InputRouter::processInput()
{
    if (pointerEvents_.empty() && backKeys_ == 0)
        return;
    // Held until this method returns. While it is held, Runtime::loadSceneNow only queues its
    // scene, so the elements being handled are not torn down under the handlers.
    auto busy = busy_.enter();
    // The batch is taken out first, so input queued by a handler goes to the next call and does
    // not disturb this loop. The clear puts the moved-from vector into a known empty state.
    auto events = std::move(pointerEvents_);
    pointerEvents_.clear();
    for (const QueuedPointer& event : events)
        handlePointer(event);
    // Counted down after each dispatch, so a back key added by a receiver is still handled in this
    // loop, unlike a pointer event.
    for (; backKeys_ > 0; --backKeys_)
        dispatchBackKey();
}

void InputRouter::handlePointer(const QueuedPointer& event)
{
    Log& log = runtime_.log();
    PointerEvent pointer{event.screenPoint, HitTest::sceneFromScreen(event.screenPoint)};
    switch (event.kind) {
    case QueuedPointer::Kind::Down: {
        Element* target = hitTest_.pointerTargetAt(event.screenPoint);
        // Also set when nothing was hit: the null makes later moves and the release do nothing.
        pressedControl_ = target;
        if (target && HitTest::isControl(*target))
            press(*target);
        else
            focusedControl_ = nullptr;
        tellPointerHandlers(log, target, &PointerHandler::onPointerDown, "onPointerDown", pointer);
        return;
    }
    case QueuedPointer::Kind::Move:
        tellPointerHandlers(log, pressedControl_.get(), &PointerHandler::onPointerDrag, "onPointerDrag", pointer);
        return;
    case QueuedPointer::Kind::Up: {
        Element* control = hitTest_.pointerTargetAt(event.screenPoint);
        // The raw pointer is kept for the rest of this case, as the member is cleared before any
        // handler runs.
        Element* pressed = pressedControl_.get();
        pressedControl_ = nullptr;
        if (!pressed)
            return;
        tellPointerHandlers(log, pressed, &PointerHandler::onPointerUp, "onPointerUp", pointer);
        // The finger must come up on the very element it went down on. If something else now
        // covers that element, the release counts as outside.
        bool inside = control == pressed;
        // A button that stopped taking taps while held is still let go (no click), so a hold-to-move
        // control stops.
        if (auto* button = pressed->get<Button>())
            button->handleRelease(inside && interactableButton(*pressed));
        // A field takes focus on release, not on press, so sliding off it before letting go leaves
        // the focus as it was.
        if (auto* field = pressed->get<InputField>(); field && inside && field->isActiveAndEnabled() && field->interactable)
            focusedControl_ = pressed;
        return;
    }
    }
}

void InputRouter::dispatchBackKey()
{
    // Collected first: a handler that opens a dialog adds components that must not see this key.
    std::vector<Ref<Component>> receivers;
    RuntimeWalk::activeComponents(runtime_, [&](Component& component) { receivers.emplace_back(&component); });
    for (Ref<Component>& receiver : receivers) {
        // A component that an earlier receiver disabled or destroyed no longer gets the key.
        if (receiver && RuntimeWalk::activeAndEnabled(*receiver))
            guarded(runtime_.log(), *receiver, "onBackKey", [&] { receiver->onBackKey(); });
    }
}

bool InputRouter::tap(Element& control)
{
    // An element with an input field is treated as a field only; a button on the same element is
    // not clicked.
    if (auto* field = control.get<InputField>()) {
        if (!control.activeInHierarchy() || !field->isActiveAndEnabled() || !field->interactable)
            return false;
        focusedControl_ = &control;
        return true;
    }
    Button* button = interactableButton(control);
    if (!button)
        return false;
    auto busy = busy_.enter();
    button->handlePress();
    // True means released inside, which makes it a click.
    button->handleRelease(true);
    return true;
}

bool InputRouter::press(Element& control)
{
    Button* button = interactableButton(control);
    if (!button)
        return false;
    auto busy = busy_.enter();
    button->handlePress();
    return true;
}

bool InputRouter::release(Element& control)
{
    // A button that no longer takes taps returns false here and its handleRelease is not called.
    // The queued Up event differs: it still lets such a button go, without a click.
    Button* button = interactableButton(control);
    if (!button)
        return false;
    auto busy = busy_.enter();
    button->handleRelease(true);
    return true;
}

InputField* InputRouter::focusedInputField() const
{
    // Focus is stored as an element, so the field is looked up on each call and a destroyed
    // element gives null.
    Element* element = focusedControl_.get();
    return element ? element->get<InputField>() : nullptr;
}

} // namespace engine
