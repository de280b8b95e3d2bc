/*
 * Ties the treasure hunt's sprite names to the functions that paint them. The functions are handed
 * over uncalled, so registering paints nothing here; a name changed here must change in the scene
 * data too.
 */
#include "games/treasure/TreasureAssets.h"

#include "engine/gfx/SpriteLibrary.h"
#include "games/treasure/TreasureArt.h"

namespace TreasureHunt {

void registerAssets(engine::SpriteLibrary& sprites, engine::AudioLibrary& /*audio*/)
{
    using namespace TreasureHunt::art;
    sprites.define("treasure/background", background);
    sprites.define("treasure/board", board);
    sprites.define("treasure/chest_closed", closedChest);
    sprites.define("treasure/chest_open", openChest);
    sprites.define("treasure/open_glow", openGlow);
    sprites.define("treasure/marker", marker);
    sprites.define("treasure/key", key);
    sprites.define("treasure/key_slot", keySlot);
}

} // namespace TreasureHunt
