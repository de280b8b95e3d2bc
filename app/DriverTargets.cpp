/*
 * Finds the element that a text such as "Component.field" or "Component.operation:ARG" stands for.
 * A reference field of the named component is tried first, then the buttons whose click, press or
 * release bindings match. When both fail, further checks choose the error that best explains why.
 */
#include "app/DriverTargets.h"

#include "app/RefField.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"

#include <vector>

namespace app {

namespace {

// The views point into the caller's target text, so a query must not outlive it.
struct BindingQuery {
    std::string_view component;
    std::string_view operation;
    std::string_view argument;
    bool anyArgument = false; // only to tell the caller that arguments exist
};

bool bindsTo(const std::vector<engine::Binding>& bindings, const BindingQuery& query)
{
    for (const engine::Binding& binding : bindings) {
        if (binding.component == query.component && binding.operation == query.operation
            && (query.anyArgument || binding.argument == query.argument))
            return true;
    }
    return false;
}

std::vector<engine::Element*> boundButtons(const engine::Runtime& runtime, const BindingQuery& query)
{
    std::vector<engine::Element*> found;
    // Buttons of the current scene come before the persistent ones, and a button is listed once
    // even if several of its events match.
    for (const engine::Scene* scene : {&runtime.scene(), &runtime.persistentScene()}) {
        for (engine::Button* button : scene->findComponents<engine::Button>()) {
            if (bindsTo(button->onClick, query) || bindsTo(button->onPress, query) || bindsTo(button->onRelease, query))
                found.push_back(&button->element());
        }
    }
    return found;
}

} // namespace

TargetLookup resolveTarget(engine::Runtime& runtime, std::string_view target)
{
    std::size_t dot = target.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == target.size())
        return {nullptr, "target must be \"Component.field\" or \"Component.operation[:ARG]\""};
    std::string_view componentName = target.substr(0, dot);
    std::string_view member = target.substr(dot + 1);
    // Only the first colon after the dot splits: "Shop.buy:a:b" has the argument "a:b".
    std::size_t colon = member.find(':');
    bool hasArgument = colon != std::string_view::npos;
    std::string_view name = hasArgument ? member.substr(0, colon) : member;
    std::string_view argument = hasArgument ? member.substr(colon + 1) : std::string_view{};

    engine::Component* component = runtime.findByTypeName(componentName);
    // A field goes before an operation of the same name. An empty reference ends the search, so
    // the caller hears about it instead of getting some button.
    if (component && !hasArgument) {
        if (engine::RefBase* ref = findRefField(*component, name)) {
            if (engine::Element* element = ref->element())
                return {element, {}};
            return {nullptr, std::string(target) + " refers to nothing"};
        }
    }

    // Without a colon the argument is empty, so only bindings with an empty argument match.
    BindingQuery query{componentName, name, argument};
    std::vector<engine::Element*> buttons = boundButtons(runtime, query);
    if (!buttons.empty()) {
        // An active button is preferred. If all are inactive the first is returned, so it can
        // still be read, and using it is refused with its path.
        for (engine::Element* element : buttons) {
            if (element->activeInHierarchy())
                return {element, {}};
        }
        return {buttons.front(), {}};
    }

    // Searches again with any argument, only to word the error.
    query.anyArgument = true;
    if (!hasArgument && !boundButtons(runtime, query).empty())
        return {nullptr, "no control binds " + std::string(target) + " without an argument; name it as "
                + std::string(target) + ":ARG"};
    std::string where = " in scene \"" + runtime.scene().name() + "\" or the persistent elements";
    if (!component)
        return {nullptr, "no component " + std::string(componentName) + where + " and no control bound to "
                + std::string(target)};
    return {nullptr, std::string(componentName) + " has no reference field \"" + std::string(name)
            + "\" and no control is bound to " + std::string(target) + where};
}

} // namespace app
