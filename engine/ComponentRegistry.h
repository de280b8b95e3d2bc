#pragma once
// Component classes by the name scene data uses for them. Each layer registers its own classes from
// one function (registerEngineComponents, registerCoreComponents, ...) that the app calls at start.
// A name registered twice is refused (std::logic_error): scene data would silently get whichever
// class came last.

#include "engine/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template<class T>
    void add()
    {
        add(T::kTypeName, [] { return std::make_unique<T>(); });
    }
    void add(std::string_view typeName, Factory factory);

    [[nodiscard]] std::unique_ptr<Component> create(std::string_view typeName) const
    {
        auto it = factories_.find(typeName);
        return it == factories_.end() ? nullptr : it->second();
    }
    [[nodiscard]] bool has(std::string_view typeName) const { return factories_.contains(typeName); }

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

// Registers the runtime's own components (Text, Image, Button, InputField, Animator, ParticleEffect,
// AudioSource, Rigidbody2D, the colliders, ...).
void registerEngineComponents(ComponentRegistry& registry);

} // namespace engine
