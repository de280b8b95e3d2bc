#pragma once
// Defines the slot machine's sprites ("slots/...") in the sprite library, by the names its scene data
// uses. Each is painted on first use. The slot machine has no sounds of its own: the shared sound
// player plays its spin and win sounds.

namespace engine {
class AudioLibrary;
class SpriteLibrary;
}

namespace SlotMachine {

void registerAssets(engine::SpriteLibrary& sprites, engine::AudioLibrary& audio);

} // namespace SlotMachine
