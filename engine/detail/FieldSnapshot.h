#pragma once
// The values of a component's declared fields, read in declaration order, so that another component of
// the same class can be given the same values. instantiate() copies components this way; references are
// passed through a mapping, so a copied subtree points at its own copies.
// Private to the engine.

#include "engine/FieldVisitor.h"
#include "engine/Math.h"

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Component;
class Element;

class FieldSnapshot {
public:
    using ElementMap = std::function<Element*(Element*)>;

    [[nodiscard]] static FieldSnapshot of(Component& component);
    // Gives `component` (of the snapshot's class) the recorded values; each referenced element goes
    // through `map` first.
    void applyTo(Component& component, const ElementMap& map) const;

private:
    struct Count {
        std::size_t value = 0;
    };
    using Value = std::variant<bool, std::int32_t, float, std::string, Vec2, Color, std::vector<std::int32_t>,
        std::vector<float>, std::vector<std::string>, Element*, Count>;
    class Reader;
    class Writer;
    std::vector<Value> values_;
};

} // namespace engine
