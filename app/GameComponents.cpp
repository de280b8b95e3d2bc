// Component classes of the game layers. Each layer adds one call to its registration function here.

#include "app/GameHooks.h"

#include "engine/ComponentRegistry.h"

namespace app {

void registerGameComponents(engine::ComponentRegistry& registry)
{
    (void)registry;
}

} // namespace app
