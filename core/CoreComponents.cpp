#include "core/CoreComponents.h"

#include "core/BalanceSyncLane.h"
#include "core/Manager.h"
#include "core/updatePlaytime.h"
#include "engine/ComponentRegistry.h"

namespace core {

void registerCoreComponents(engine::ComponentRegistry& registry)
{
    registry.add<Manager>();
    registry.add<BalanceSyncLane>();
    registry.add<updatePlaytime>();
}

} // namespace core
