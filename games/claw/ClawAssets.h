#pragma once
// Defines the claw machine's sprites ("claw/...") and its own clip ("claw/grab") in the libraries, by
// the names its scene data uses. Each is made on first use.

namespace engine {
class AudioLibrary;
class SpriteLibrary;
}

namespace ClawMachine {

void registerAssets(engine::SpriteLibrary& sprites, engine::AudioLibrary& audio);

} // namespace ClawMachine
