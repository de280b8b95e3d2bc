#pragma once
// Defines the treasure hunt's sprites ("treasure/...") in the sprite library, by the names its scene
// data uses. Each is painted on first use. The treasure hunt has no sounds of its own: the shared
// effects player plays its skull, money and win sounds.

namespace engine {
class AudioLibrary;
class SpriteLibrary;
}

namespace TreasureHunt {

void registerAssets(engine::SpriteLibrary& sprites, engine::AudioLibrary& audio);

} // namespace TreasureHunt
