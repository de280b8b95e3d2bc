#include "core/CoreComponents.h"

#include "core/BalanceSyncLane.h"
#include "core/Manager.h"
#include "engine/ComponentRegistry.h"
#include "engine/gfx/Painter.h"
#include "engine/gfx/SpriteLibrary.h"

namespace core {

namespace {

// The withdrawal button: a rounded pill with a soft shadow, red while no payout is possible, green
// once the balance is worth at least a dollar and no request is pending.
engine::Bitmap redeemButton(engine::Color top, engine::Color bottom)
{
    engine::Bitmap art = engine::Painter::canvas(320, 112);
    engine::Painter painter(art);
    painter.setShadow({0, 5}, {0, 0, 0, 0.35f}, 6);
    painter.fillRoundedRect({8, 6, 304, 92}, 46, engine::Paint::vertical(6, 98, top, bottom));
    painter.clearShadow();
    painter.strokeRoundedRect({10, 8, 300, 88}, 44, 3, engine::Color {1, 1, 1, 0.35f});
    return art;
}

} // namespace

void registerCoreComponents(engine::ComponentRegistry& registry)
{
    registry.add<Manager>();
    registry.add<BalanceSyncLane>();
}

void defineCoreArt(engine::SpriteLibrary& sprites)
{
    sprites.define("core/redeem_red", [] { return redeemButton({0.93f, 0.33f, 0.31f, 1}, {0.72f, 0.16f, 0.17f, 1}); });
    sprites.define("core/redeem_green", [] { return redeemButton({0.57f, 0.80f, 0.26f, 1}, {0.33f, 0.60f, 0.14f, 1}); });
}

} // namespace core
