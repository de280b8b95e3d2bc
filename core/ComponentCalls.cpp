/*
 * Finds an operation by letting the component list its operations into a finder that keeps the one
 * with the wanted name, then runs it with the argument.
 */
#include "core/ComponentCalls.h"

#include "engine/Component.h"

#include <functional>
#include <string>

namespace core {

namespace {

// Picks one operation out of a component's operations() list.
class OperationFinder final : public engine::Operations {
public:
    explicit OperationFinder(std::string_view wanted) : wanted_(wanted) { }
    void addWithArgument(std::string_view name, std::function<void(std::string_view)> run) override
    {
        // The first operation of that name wins; a later one with the same name is ignored.
        if (!found_ && name == wanted_)
            found_ = std::move(run);
    }
    std::function<void(std::string_view)> found_;

private:
    // A view, not a copy, so the finder must not outlive the name it was given.
    std::string_view wanted_;
};

} // namespace

bool callOperation(engine::Component* component, std::string_view operation, std::string_view argument)
{
    if (!component)
        return false;
    OperationFinder finder(operation);
    component->operations(finder);
    if (!finder.found_)
        return false;
    finder.found_(argument);
    return true;
}

} // namespace core
