/*
 * Adds DriverProbe to the registry that Application fills before it creates the runtime.
 */
#include "app/AppComponents.h"

#include "app/DriverProbe.h"
#include "engine/ComponentRegistry.h"

namespace app {

void registerAppComponents(engine::ComponentRegistry& registry) { registry.add<DriverProbe>(); }

} // namespace app
