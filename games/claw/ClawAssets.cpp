/*
 * Gives the sprite library one painting function for each claw picture under its scene name, then
 * has the sounds module add its own to the audio library.
 */
#include "games/claw/ClawAssets.h"

#include "engine/gfx/SpriteLibrary.h"
#include "games/claw/ClawArt.h"
#include "games/claw/ClawSounds.h"

namespace ClawMachine {

void registerAssets(engine::SpriteLibrary& sprites, engine::AudioLibrary& audio)
{
    sprites.define("claw/background", art::background);
    sprites.define("claw/cabinet", art::cabinet);
    sprites.define("claw/cabinet_top", art::cabinetTop);
    sprites.define("claw/marquee", art::marquee);
    sprites.define("claw/marquee_glow", art::marqueeGlow);
    sprites.define("claw/interior", art::interior);
    sprites.define("claw/glass", art::glass);
    sprites.define("claw/cable", art::cable);
    sprites.define("claw/head", art::head);
    sprites.define("claw/arm_left", art::armLeft);
    sprites.define("claw/arm_right", art::armRight);
    sprites.define("claw/deck", art::deck);
    // moveButton needs a direction, while the functions above take no argument, so a lambda fixes
    // it for each of the two sprites.
    sprites.define("claw/button_left", [] { return art::moveButton(true); });
    sprites.define("claw/button_right", [] { return art::moveButton(false); });
    sounds::registerClawSounds(audio);
}

} // namespace ClawMachine
