#pragma once
// Registers the knife hit's component classes for scene data.

namespace engine {
class ComponentRegistry;
}

namespace HitReward {

void registerComponents(engine::ComponentRegistry& registry);

} // namespace HitReward
