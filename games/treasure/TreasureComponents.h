#pragma once
// Registers the treasure hunt's component classes for scene data.

namespace engine {
class ComponentRegistry;
}

namespace TreasureHunt {

void registerComponents(engine::ComponentRegistry& registry);

} // namespace TreasureHunt
