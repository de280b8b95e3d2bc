#pragma once
// Defines the sprites that every scene shares in the sprite library ("shell/coin", "shell/panel",
// "shell/gamebar", ...): reward icons, controls and panels, the game bar and the particle textures.
// Each is painted on first use. A game's own sprites are defined by its folder (games/<game>/).

namespace engine {
class SpriteLibrary;
}

namespace shell {

void registerShellSprites(engine::SpriteLibrary& sprites);

} // namespace shell
