/*
 * Ties sprite and clip names to the functions that make them. Definitions hold a function rather
 * than a finished picture, so registering paints nothing itself; the two clips are left to
 * registerKnifeSounds.
 */
#include "games/knife/KnifeAssets.h"

#include "engine/gfx/SpriteLibrary.h"
#include "games/knife/KnifeArt.h"
#include "games/knife/KnifeSounds.h"
#include "shell/art/ArtKit.h"
#include "shell/art/UiArt.h"

#include <string>

namespace HitReward {

void registerAssets(engine::SpriteLibrary& sprites, engine::AudioLibrary& audio)
{
    using namespace HitReward::art;
    sprites.define("knife/background", [] {
        return shell::art::background(shell::art::hex(0x1fb8b0), shell::art::hex(0x06243a));
    });
    sprites.define("knife/shadow", targetShadow);
    sprites.define("knife/log", targetLog);
    sprites.define("knife/band", targetBand);
    sprites.define("knife/hub", targetHub);
    sprites.define("knife/wedge", pieceWedge);
    sprites.define("knife/chip", woodChip);
    // Styles count from 0 but names from 1: style 0 is "knife/knife_1". The style is captured by
    // value because the loop variable is gone when the painter runs.
    for (int style = 0; style < kKnifeStyles; ++style)
        sprites.define("knife/knife_" + std::to_string(style + 1), [style] { return knife(style); });
    sounds::registerKnifeSounds(audio);
}

} // namespace HitReward
