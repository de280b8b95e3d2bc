#pragma once
// Registers the balance layer's components (Manager, BalanceSyncLane) so scene data can use them.

namespace engine {
class ComponentRegistry;
}

namespace core {

void registerCoreComponents(engine::ComponentRegistry& registry);

} // namespace core
