#pragma once
// Registers the slot machine's component classes for scene data.

namespace engine {
class ComponentRegistry;
}

namespace SlotMachine {

void registerComponents(engine::ComponentRegistry& registry);

} // namespace SlotMachine
