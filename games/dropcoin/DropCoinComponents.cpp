/*
 * Adds the drop coin's component classes to the registry, PinCollide from the global namespace
 * among them; a new component class needs its own add call here.
 */
#include "games/dropcoin/DropCoinComponents.h"

#include "engine/ComponentRegistry.h"
#include "games/dropcoin/CoinObject.h"
#include "games/dropcoin/ControllerDropCoin.h"
#include "games/dropcoin/PinCollide.h"
#include "games/dropcoin/Reward.h"
#include "games/dropcoin/UIProfileController.h"

namespace DropGame {

void registerComponents(engine::ComponentRegistry& registry)
{
    registry.add<ControllerDropCoin>();
    registry.add<CoinObject>();
    registry.add<Reward>();
    registry.add<PinCollide>();
    registry.add<UIProfileController>();
}

} // namespace DropGame
