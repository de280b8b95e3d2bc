/*
 * Fills the sprite library with pairs of a name and a recipe, a function that returns a finished
 * Bitmap. Nothing is painted during registration, since define() is given the function itself or a
 * small lambda and not the result of a call. Functions that need no arguments are passed as they
 * are; a lambda binds the colour, size or state where a painter takes one. Scenes ask for a sprite
 * by its text name, which the compiler cannot check, so a name here and its uses must change
 * together.
 */
#include "shell/art/ShellArt.h"

#include "engine/gfx/SpriteLibrary.h"
#include "shell/art/ArtKit.h"
#include "shell/art/PanelArt.h"
#include "shell/art/IconArt.h"
#include "shell/art/UiArt.h"
#include "shell/art/WithdrawalArt.h"

#include <string>

namespace shell {

// The recipes may run long after this function has returned, so none may hold a reference to a
// local. The flag loop therefore captures country by value: that copies a pointer to a string
// literal, which lives as long as the program, while a captured reference would dangle. The pass
// for "br" registers "shell/flag_br" with a recipe that calls flag("br"). The prefix is wrapped in
// std::string because two C strings cannot be added.
void registerShellSprites(engine::SpriteLibrary& sprites)
{
    using namespace shell::art;
    // Reward icons.
    sprites.define("shell/coin", coinIcon);
    sprites.define("shell/coins", coinStackIcon);
    // The gems are one picture in four colours, so each lambda only supplies the colour.
    sprites.define("shell/gem_red", [] { return gemIcon(hex(0xff2d55)); });
    sprites.define("shell/gem_green", [] { return gemIcon(hex(0x2fd36b)); });
    sprites.define("shell/gem_blue", [] { return gemIcon(hex(0x2f8cff)); });
    sprites.define("shell/gem_purple", [] { return gemIcon(hex(0xb44dff)); });
    sprites.define("shell/diamond", diamondIcon);
    sprites.define("shell/star", starIcon);
    sprites.define("shell/heart", heartIcon);
    sprites.define("shell/energy", energyIcon);
    sprites.define("shell/money", moneyIcon);
    sprites.define("shell/skull", skullIcon);
    // Controls and panels.
    sprites.define("shell/button_green", [] { return button(hex(0x35c94a)); });
    // Default arguments are lost through a function pointer, so even a button of the default 360 x
    // 128 needs a lambda.
    sprites.define("shell/button_orange", [] { return button(hex(0xff9a1f)); });
    sprites.define("shell/button_pink", [] { return button(hex(0xff3d86)); });
    sprites.define("shell/button_blue", [] { return button(hex(0x2f8cff)); });
    sprites.define("shell/button_purple", [] { return button(hex(0x9b4dff)); });
    sprites.define("shell/button_red", [] { return button(hex(0xf0304e)); });
    sprites.define("shell/round_green", [] { return roundButton(hex(0x35c94a)); });
    sprites.define("shell/round_orange", [] { return roundButton(hex(0xff9a1f)); });
    sprites.define("shell/panel", panel);
    sprites.define("shell/ribbon", ribbon);
    // pill() has no default size, so the shared one fixes its own here.
    sprites.define("shell/pill", [] { return pill(hex(0x2a0a55), 300, 72); });
    // Game bar.
    sprites.define("shell/gamebar", gameBar);
    sprites.define("shell/bar_selected", barTileSelected);
    sprites.define("shell/bar_blue", [] { return barTile(hex(0x2f8cff)); });
    sprites.define("shell/bar_purple", [] { return barTile(hex(0x9b4dff)); });
    sprites.define("shell/bar_yellow", [] { return barTile(hex(0xffb703)); });
    sprites.define("shell/bar_pink", [] { return barTile(hex(0xff4fa3)); });
    sprites.define("shell/bar_red", [] { return barTile(hex(0xf0304e)); });
    sprites.define("shell/bar_green", [] { return barTile(hex(0x2fc46b)); });
    sprites.define("shell/bar_teal", [] { return barTile(hex(0x19b8a8)); });
    sprites.define("shell/padlock", padlock);
    sprites.define("shell/icon_wheel", wheelGameIcon);
    sprites.define("shell/icon_slots", slotsGameIcon);
    sprites.define("shell/icon_dropcoin", dropCoinGameIcon);
    sprites.define("shell/icon_knife", knifeGameIcon);
    sprites.define("shell/icon_claw", clawGameIcon);
    sprites.define("shell/icon_treasure", treasureGameIcon);
    sprites.define("shell/icon_scratch", scratchGameIcon);
    // Withdrawal screen, small round controls and dialogs.
    sprites.define("shell/method_tile", methodTile);
    sprites.define("shell/method_select", methodSelect);
    sprites.define("shell/box_green", [] { return amountBox(hex(0x2fc44f)); });
    sprites.define("shell/box_red", [] { return amountBox(hex(0xe8324f)); });
    sprites.define("shell/box_black", [] { return amountBox(hex(0x23222e)); });
    sprites.define("shell/glyph_share", shareGlyph);
    sprites.define("shell/glyph_rate", rateGlyph);
    sprites.define("shell/glyph_car", carGlyph);
    sprites.define("shell/glyph_cat", catGlyph);
    sprites.define("shell/no_connection", noConnectionPicture);
    sprites.define("shell/update", updatePicture);
    sprites.define("shell/maintenance", maintenancePicture);
    // Particle textures.
    sprites.define("shell/fx_spark", sparkTexture);
    sprites.define("shell/fx_glow", glowTexture);
    sprites.define("shell/fx_confetti", confettiTexture);
    sprites.define("shell/fx_ring", ringTexture);
    // Language panel, settings panel and the two background looks.
    for (const char* country : {"us", "uk", "br", "es", "fr", "de", "it", "pt", "th", "ar", "pl", "vn"})
        sprites.define(std::string("shell/flag_") + country, [country] { return flag(country); });
    sprites.define("shell/toggle_on", [] { return toggleSwitch(true); });
    sprites.define("shell/toggle_off", [] { return toggleSwitch(false); });
    sprites.define("shell/gear", gear);
    sprites.define("shell/copy", copyIcon);
    sprites.define("shell/hint_bubble", hintBubble);
    sprites.define("shell/exit_door", exitDoor);
    // The same purple as "shell/button_purple" and "shell/bar_purple"; to keep the three matching,
    // change the shade in all of them.
    sprites.define("shell/round_purple", [] { return roundButton(hex(0x9b4dff)); });
    sprites.define("shell/look_natural", naturalLook);
    sprites.define("shell/look_disco", discoLook);
}

} // namespace shell
