#pragma once
// Finds the element a driver target names, in the current scene or among the persistent elements:
//   "Component.field"         the element that reference field of that component points at
//   "Component.operation"     the button whose on-click, press or release binding calls that operation
//   "Component.operation:ARG" the same, with that binding argument (compared as text)
// A field wins over a binding of the same name. Among several matching buttons the first one active
// in the hierarchy is taken, else the first in tree order.

#include <string>
#include <string_view>

namespace engine {
class Element;
class Runtime;
}

namespace app {

struct TargetLookup {
    engine::Element* element = nullptr;
    std::string error; // why nothing was found
};

[[nodiscard]] TargetLookup resolveTarget(engine::Runtime& runtime, std::string_view target);

} // namespace app
