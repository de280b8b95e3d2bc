#pragma once
// Registers the fortune wheel's component classes for scene data.

namespace engine {
class ComponentRegistry;
}

namespace FortuneWheel {

void registerComponents(engine::ComponentRegistry& registry);

} // namespace FortuneWheel
