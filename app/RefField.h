#pragma once
// Finds a component's reference fields by their declared names, for the driver's "Component.field"
// targets and for naming what a field refers to.

#include <functional>
#include <string_view>

namespace engine {
class Component;
class RefBase;
}

namespace app {

// Calls `visit` with each reference field of `component`, in declaration order, until it returns true.
void visitRefFields(engine::Component& component, const std::function<bool(std::string_view name, engine::RefBase& ref)>& visit);

// The reference field `name` of `component`, or null when it declares none by that name.
[[nodiscard]] engine::RefBase* findRefField(engine::Component& component, std::string_view name);

} // namespace app
