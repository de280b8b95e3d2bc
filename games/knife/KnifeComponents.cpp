/*
 * Adds the game's four component classes to the registry it is given; a new component class needs
 * its own line here before scene data can use it.
 */
#include "games/knife/KnifeComponents.h"

#include "engine/ComponentRegistry.h"
#include "games/knife/ControllerKnifeHit.h"
#include "games/knife/Knife.h"
#include "games/knife/Piece.h"
#include "games/knife/UIProfileController.h"

namespace HitReward {

void registerComponents(engine::ComponentRegistry& registry)
{
    registry.add<ControllerKnifeHit>();
    registry.add<Piece>();
    registry.add<Knife>();
    registry.add<UIProfileController>();
}

} // namespace HitReward
