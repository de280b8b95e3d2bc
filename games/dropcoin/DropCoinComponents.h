#pragma once
// Registers the drop coin's component classes for scene data.

namespace engine {
class ComponentRegistry;
}

namespace DropGame {

void registerComponents(engine::ComponentRegistry& registry);

} // namespace DropGame
