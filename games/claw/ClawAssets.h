#pragma once
// Defines the claw machine's sprites ("claw/...") in the sprite library, by the names its scene data
// uses. Each is painted on first use. The claw has no sounds of its own: the shared sound player plays
// its motor and the effects player its win.

namespace engine {
class AudioLibrary;
class SpriteLibrary;
}

namespace ClawMachine {

void registerAssets(engine::SpriteLibrary& sprites, engine::AudioLibrary& audio);

} // namespace ClawMachine
