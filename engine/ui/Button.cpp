/*
 * Turns a press and release into runs of bindings, each resolved by name at the moment it runs:
 * the component is found through the runtime, then made to list its operations, of which the first
 * with the wanted name is kept. OperationFinder does that matching both for runBinding(), which
 * calls what it found, and for bindingProblems(), which only checks that something was found. A
 * binding that cannot be resolved logs a warning and the ones after it still run.
 */
#include "engine/ui/Button.h"

#include "engine/ComponentRegistry.h"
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
    // Set before the bindings run, so an operation that asks isPressed() gets true.
    pressed_ = true;
    run(onPress);
}

void Button::handleRelease(bool releasedInside)
{
    // The pressed state is cleared before the interactable check, so a button disabled while held
    // does not stay pressed. Interactable is tested once: if an onRelease operation turns it off,
    // onClick still runs for this release.
    bool wasPressed = pressed_;
    pressed_ = false;
    if (!interactable)
        return;
    // Needs no earlier press, unlike the click below.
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
        // The first operation declared under a name wins; later duplicates are ignored.
        if (!found && name == wanted_)
            found = std::move(run);
    }
    std::function<void(std::string_view)> found;

private:
    // A view, so the string it was built from must outlive the finder; both users pass the
    // operation of a binding that does.
    std::string_view wanted_;
};

std::string missingOperation(const Binding& binding)
{
    return binding.component + " offers no operation '" + binding.operation + "'";
}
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
        runtime.log().warning("binding " + binding.component + "." + binding.operation + ": "
            + missingOperation(binding) + "; declare it in its operations()");
        return false;
    }
    finder.found(binding.argument);
    return true;
}

std::vector<std::string> bindingProblems(const Button& button, const ComponentRegistry& registry)
{
    std::vector<std::string> problems;
    auto check = [&](const std::vector<Binding>& bindings, const char* list) {
        for (const Binding& binding : bindings) {
            std::string problem;
            // Operations are declared per class, so a fresh instance, never woken, can be asked.
            if (std::unique_ptr<Component> probe = registry.create(binding.component); !probe) {
                problem = "no component class '" + binding.component + "' is registered";
            } else {
                OperationFinder finder(binding.operation);
                // Only the presence of the callback matters here: it is not called, and the probe
                // is destroyed at the end of this if/else.
                probe->operations(finder);
                if (!finder.found)
                    problem = missingOperation(binding);
            }
            if (!problem.empty())
                problems.push_back(std::string(list) + " binding " + binding.component + "." + binding.operation + ": "
                    + problem);
        }
    };
    check(button.onClick, "onClick");
    check(button.onPress, "onPress");
    check(button.onRelease, "onRelease");
    return problems;
}

} // namespace engine
