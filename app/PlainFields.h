#pragma once
// Reads a component's declared fields for the driver: the plain ones as JSON (numbers, bools, strings,
// vectors and colours as arrays, record lists as arrays of objects of their plain fields; references are
// left out), and a reference field by name.

#include <nlohmann/json.hpp>

#include <string_view>

namespace engine {
class Component;
class RefBase;
}

namespace app {

[[nodiscard]] nlohmann::json plainFieldsJson(engine::Component& component);
// The reference field `name` of `component`, or null when it declares none by that name.
[[nodiscard]] engine::RefBase* findRefField(engine::Component& component, std::string_view name);
// A float as JSON with its shortest decimal form (0.1f reads 0.1, not 0.10000000149).
[[nodiscard]] nlohmann::json jsonFloat(float value);

} // namespace app
