#pragma once
// A control. A tap (press then release on it) runs the on-click bindings; press and release bindings
// serve hold-to-move controls. Each binding names a component class and one of its operations, with
// an optional argument ("ClawController" / "ControlButtons" / "Left"); the component is looked up in
// the current scene, then among the persistent elements, when the binding runs.
// A non-interactable button ignores taps and is drawn dimmed.

#include "engine/Component.h"

#include <string>
#include <vector>

namespace engine {

struct Binding {
    std::string component; // class name, e.g. "Manager"
    std::string operation; // e.g. "claimRewardGeneral"
    std::string argument;  // "" when none
    void fields(FieldVisitor& v);
};

class Button final : public Component {
    PILLOWICK_COMPONENT(Button)
    [[nodiscard]] ComponentKind kind() const override { return ComponentKind::Button; }
public:
    bool interactable = true;
    std::vector<Binding> onClick;
    std::vector<Binding> onPress;
    std::vector<Binding> onRelease;
    // Extra on-click handlers added by code (run after the bindings).
    std::vector<std::function<void()>> clickListeners;

    [[nodiscard]] bool isPressed() const { return pressed_; }
    // Called by the runtime's input step.
    void handlePress();
    void handleRelease(bool releasedInside);

    void fields(FieldVisitor& v) override;

private:
    void run(const std::vector<Binding>& bindings);
    bool pressed_ = false;
};

class ComponentRegistry;

// Runs one binding; false (and a warning in the log) if its component or operation does not exist.
bool runBinding(Runtime& runtime, const Binding& binding);

// What is wrong with the button's bindings as scene data, one line a binding whose class is not
// registered or does not offer the operation ("onClick binding Manager.claimRewardGenral: Manager
// offers no operation 'claimRewardGenral'"); empty when every binding can run. Checked when a scene
// loads, before any instance of the bound class need exist.
[[nodiscard]] std::vector<std::string> bindingProblems(const Button& button, const ComponentRegistry& registry);

} // namespace engine
