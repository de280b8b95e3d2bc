/*
 * Adds the ad controller and its forwarder to the registry that the caller passes in.
 */
#include "ads/AdsComponents.h"

#include "ads/PlayYodo.h"
#include "ads/myYodo.h"
#include "engine/ComponentRegistry.h"

namespace ads {

void registerAdsComponents(engine::ComponentRegistry& registry)
{
    registry.add<PlayYodo>();
    registry.add<myYodo>();
}

} // namespace ads
