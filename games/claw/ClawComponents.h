#pragma once
// Registers the claw machine's component classes for scene data.

namespace engine {
class ComponentRegistry;
}

namespace ClawMachine {

void registerComponents(engine::ComponentRegistry& registry);

} // namespace ClawMachine
