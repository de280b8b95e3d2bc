#pragma once
// Finds a component's reference field by its declared name, for the driver's "Component.field" targets.

#include <string_view>

namespace engine {
class Component;
class RefBase;
}

namespace app {

// The reference field `name` of `component`, or null when it declares none by that name.
[[nodiscard]] engine::RefBase* findRefField(engine::Component& component, std::string_view name);

} // namespace app
