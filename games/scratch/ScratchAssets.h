#pragma once
// Defines the lucky scratch card's sprites ("scratch/...") in the sprite library, by the names its
// scene data uses. Each is painted on first use. The card has no sounds of its own: the shared sound
// player scratches and the effects player plays its win and skull sounds.

namespace engine {
class AudioLibrary;
class SpriteLibrary;
}

namespace LuckyScratch {

void registerAssets(engine::SpriteLibrary& sprites, engine::AudioLibrary& audio);

} // namespace LuckyScratch
