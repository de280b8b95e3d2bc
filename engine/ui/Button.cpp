#include "engine/ui/Button.h"

#include "engine/Runtime.h"

namespace engine {

void Binding::fields(FieldVisitor& v)
{
    v.field("component", component);
    v.field("operation", operation);
    v.field("argument", argument);
}

void Button::fields(FieldVisitor& v)
{
    v.field("interactable", interactable);
    v.field("onClick", onClick);
    v.field("onPress", onPress);
    v.field("onRelease", onRelease);
}

void Button::handlePress()
{
    if (!interactable)
        return;
    pressed_ = true;
    run(onPress);
}

void Button::handleRelease(bool releasedInside)
{
    bool wasPressed = pressed_;
    pressed_ = false;
    if (!interactable)
        return;
    run(onRelease);
    // A click is a press and a release on the same button.
    if (!releasedInside || !wasPressed)
        return;
    run(onClick);
    // Copied: a listener may add or remove listeners.
    auto listeners = clickListeners;
    for (auto& listener : listeners) {
        if (listener)
            listener();
    }
}

void Button::run(const std::vector<Binding>& bindings)
{
    if (bindings.empty())
        return;
    // Copied: an operation may rewrite this button's bindings.
    std::vector<Binding> running = bindings;
    for (const Binding& binding : running)
        runBinding(runtime(), binding);
}

namespace {
class OperationFinder final : public Operations {
public:
    explicit OperationFinder(std::string_view wanted) : wanted_(wanted) { }
    void addWithArgument(std::string_view name, std::function<void(std::string_view)> run) override
    {
        if (!found && name == wanted_)
            found = std::move(run);
    }
    std::function<void(std::string_view)> found;

private:
    std::string_view wanted_;
};
}

bool runBinding(Runtime& runtime, const Binding& binding)
{
    Component* target = runtime.findByTypeName(binding.component);
    if (!target) {
        runtime.log().warning("binding " + binding.component + "." + binding.operation + ": no component '"
            + binding.component + "' in scene '" + runtime.scene().name() + "' or among the persistent elements");
        return false;
    }
    OperationFinder finder(binding.operation);
    target->operations(finder);
    if (!finder.found) {
        runtime.log().warning("binding " + binding.component + "." + binding.operation + ": " + binding.component
            + " offers no operation '" + binding.operation + "'; declare it in its operations()");
        return false;
    }
    finder.found(binding.argument);
    return true;
}

} // namespace engine
