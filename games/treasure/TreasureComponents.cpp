/*
 * Adds the treasure hunt's controller and box classes to the component registry, so that scene
 * data can name them.
 */
#include "games/treasure/TreasureComponents.h"

#include "engine/ComponentRegistry.h"
#include "games/treasure/ControllerTreasureHunt.h"
#include "games/treasure/Lootbox.h"

namespace TreasureHunt {

void registerComponents(engine::ComponentRegistry& registry)
{
    registry.add<ControllerTreasureHunt>();
    registry.add<Lootbox>();
}

} // namespace TreasureHunt
