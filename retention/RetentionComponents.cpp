/*
 * Hooks the retention features into the engine by adding component types to the registry and drawn
 * sprites to the library.
 */
#include "retention/RetentionComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/gfx/SpriteLibrary.h"
#include "retention/DailyReward.h"
#include "retention/InGameReview.h"
#include "retention/NotificationManager.h"
#include "retention/RetentionArt.h"

namespace retention {

void registerRetentionComponents(engine::ComponentRegistry& registry)
{
    registry.add<DailyReward>();
    registry.add<NotificationManager>();
    registry.add<InGameReview>();
}

void registerRetentionAssets(engine::SpriteLibrary& sprites, engine::AudioLibrary& /*audio*/)
{
    // The drawing functions are handed over, not called here. Whatever asks for the art must use
    // exactly these names.
    sprites.define("retention/gift", art::hourlyGift);
    sprites.define("retention/ring_gold", art::goldRing);
    sprites.define("retention/ring", art::progressRing);
}

} // namespace retention
