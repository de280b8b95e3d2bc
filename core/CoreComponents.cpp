/*
 * Hands each component type of the balance layer to the registry by its C++ type, so a new
 * component of this layer needs its include and its own line in the function.
 */
#include "core/CoreComponents.h"

#include "core/BalanceSyncLane.h"
#include "core/CheckConnection.h"
#include "core/ExchangeRate.h"
#include "core/Manager.h"
#include "core/updatePlaytime.h"
#include "core/OtherGames.h"
#include "core/RedeemSelect.h"
#include "engine/ComponentRegistry.h"

namespace core {

void registerCoreComponents(engine::ComponentRegistry& registry)
{
    registry.add<Manager>();
    registry.add<BalanceSyncLane>();
    registry.add<updatePlaytime>();
    registry.add<RedeemSelect>();
    registry.add<ExchangeRate>();
    registry.add<OtherGames>();
    registry.add<CheckConnection>();
}

} // namespace core
