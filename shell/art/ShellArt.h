#pragma once
// Defines every sprite of the shell and of the fortune wheel and slot machine in the sprite library,
// by the names the scene data uses ("shell/coin", "wheel/sector", "slots/cabinet", ...). Each is
// painted on first use.

namespace engine {
class SpriteLibrary;
}

namespace shell {

void registerShellSprites(engine::SpriteLibrary& sprites);

} // namespace shell
