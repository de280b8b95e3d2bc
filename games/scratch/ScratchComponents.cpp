/*
 * Makes ControllerLuckyCard known to the component registry, so scene data can name it.
 */
#include "games/scratch/ScratchComponents.h"

#include "engine/ComponentRegistry.h"
#include "games/scratch/ControllerLuckyCard.h"

namespace LuckyScratch {

void registerComponents(engine::ComponentRegistry& registry) { registry.add<ControllerLuckyCard>(); }

} // namespace LuckyScratch
