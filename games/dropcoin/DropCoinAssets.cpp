/*
 * Fills the two libraries with functions that make the art and the clip, so nothing is painted or
 * synthesized during registration.
 */
#include "games/dropcoin/DropCoinAssets.h"

#include "engine/gfx/SpriteLibrary.h"
#include "games/dropcoin/DropCoinArt.h"
#include "games/dropcoin/DropCoinSounds.h"
#include "shell/art/ArtKit.h"
#include "shell/art/UiArt.h"

namespace DropGame {

void registerAssets(engine::SpriteLibrary& sprites, engine::AudioLibrary& audio)
{
    using namespace DropGame::art;
    // The background painter needs two colours, so a lambda supplies them; the painters below take
    // no arguments and are passed directly.
    sprites.define("dropcoin/background", [] {
        return shell::art::background(shell::art::hex(0x35c8ff), shell::art::hex(0x07255a));
    });
    sprites.define("dropcoin/board", board);
    sprites.define("dropcoin/pin", pin);
    sprites.define("dropcoin/divider", divider);
    sprites.define("dropcoin/bin", bin);
    sprites.define("dropcoin/coin", coin);
    sounds::registerDropCoinSounds(audio);
}

} // namespace DropGame
