/*
 * Ties the sprite names to the painters in ScratchArt.
 */
#include "games/scratch/ScratchAssets.h"

#include "engine/gfx/SpriteLibrary.h"
#include "games/scratch/ScratchArt.h"

namespace LuckyScratch {

void registerAssets(engine::SpriteLibrary& sprites, engine::AudioLibrary& /*audio*/)
{
    using namespace LuckyScratch::art;
    // The painters are handed over as functions, not called here, so registering paints nothing;
    // the names must match the scene data.
    sprites.define("scratch/background", background);
    sprites.define("scratch/ticket", ticket);
    sprites.define("scratch/face_win", winningFace);
    sprites.define("scratch/face_lose", losingFace);
    sprites.define("scratch/cover", silverCover);
}

} // namespace LuckyScratch
