#pragma once
// Defines the drop coin's sprites ("dropcoin/...") in the sprite library and its one clip (the coin's
// clink in a slot) in the audio library, by the names its scene data uses. Each is made on first use.
// The pins knock through the shared sound player (hitWoodPlay), which owns the wood-knock clip.

namespace engine {
class AudioLibrary;
class SpriteLibrary;
}

namespace DropGame {

void registerAssets(engine::SpriteLibrary& sprites, engine::AudioLibrary& audio);

} // namespace DropGame
