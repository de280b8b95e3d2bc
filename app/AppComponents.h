#pragma once
// Component classes that the app itself brings: the driver's test probe.

namespace engine {
class ComponentRegistry;
}

namespace app {

void registerAppComponents(engine::ComponentRegistry& registry);

} // namespace app
