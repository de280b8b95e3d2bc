#pragma once
// Defines the drop coin's sprites ("dropcoin/...") in the sprite library, by the names its scene data
// uses. Each is painted on first use. The drop coin has no sounds of its own: the pins knock through
// the shared sound player (hitWoodPlay), which owns the wood-knock clip.

namespace engine {
class AudioLibrary;
class SpriteLibrary;
}

namespace DropGame {

void registerAssets(engine::SpriteLibrary& sprites, engine::AudioLibrary& audio);

} // namespace DropGame
