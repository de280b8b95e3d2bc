#pragma once
// Registers the balance layer's components (Manager, BalanceSyncLane, the withdrawal selector, the
// remote-settings and connectivity pollers, the sibling-game icons) so scene data can use them.

namespace engine {
class ComponentRegistry;
}

namespace core {

void registerCoreComponents(engine::ComponentRegistry& registry);

} // namespace core
