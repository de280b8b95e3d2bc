/*
 * Ties each "wheel/..." sprite name to the function that paints it. The audio library parameter is
 * accepted but left unused.
 */
#include "games/wheel/WheelAssets.h"

#include "engine/gfx/SpriteLibrary.h"
#include "games/wheel/WheelArt.h"
#include "shell/art/ArtKit.h"
#include "shell/art/UiArt.h"

namespace FortuneWheel {

void registerAssets(engine::SpriteLibrary& sprites, engine::AudioLibrary& /*audio*/)
{
    using namespace FortuneWheel::art;
    // Wrapped in a lambda because this painter needs two colours, while the others are passed to
    // define as functions without arguments.
    sprites.define("wheel/background", [] {
        return shell::art::background(shell::art::hex(0x6f3cff), shell::art::hex(0x12063a));
    });
    sprites.define("wheel/sector", wheelSector);
    sprites.define("wheel/face", wheelFace);
    sprites.define("wheel/frame", wheelFrame);
    sprites.define("wheel/bulbs", wheelBulbGlow);
    sprites.define("wheel/hub", wheelHub);
    sprites.define("wheel/pointer", wheelPointer);
    sprites.define("wheel/pin", wheelPin);
    sprites.define("wheel/stand", wheelStand);
}

} // namespace FortuneWheel
