/*
 * Ties ten sprite names to the painting functions of SlotArt. The functions are passed uncalled,
 * so no bitmap is made while registering. The names are plain strings: renaming one here means
 * renaming it in the scene data too.
 */
#include "games/slots/SlotAssets.h"

#include "engine/gfx/SpriteLibrary.h"
#include "games/slots/SlotArt.h"

namespace SlotMachine {

void registerAssets(engine::SpriteLibrary& sprites, engine::AudioLibrary& /*audio*/)
{
    using namespace SlotMachine::art;
    sprites.define("slots/backdrop", slotBackdrop);
    sprites.define("slots/reel_back", slotReelBack);
    sprites.define("slots/window_shade", slotWindowShade);
    sprites.define("slots/reel_blur", slotReelBlur);
    sprites.define("slots/cabinet", slotCabinet);
    sprites.define("slots/marquee", slotMarquee);
    sprites.define("slots/marquee_glow", slotMarqueeGlow);
    sprites.define("slots/handle", slotHandle);
    sprites.define("slots/prize_panel", slotPrizePanel);
    sprites.define("slots/payline", slotPaylineArrow);
}

} // namespace SlotMachine
