#pragma once
// Defines the fortune wheel's sprites ("wheel/...") in the sprite library, by the names its scene data
// uses. Each is painted on first use. The wheel has no sounds of its own: the shared sound player
// plays its spin and win sounds.

namespace engine {
class AudioLibrary;
class SpriteLibrary;
}

namespace FortuneWheel {

void registerAssets(engine::SpriteLibrary& sprites, engine::AudioLibrary& audio);

} // namespace FortuneWheel
