#pragma once
// Registers the shell's component classes (sound, effects and music players, effect bursts, the
// start-up forwarder, the game bar, the text writer and language panel, the quit dialog, backgrounds,
// the survey opener, the settings panel and sharing) for scene data, and defines the shell's art and
// sounds.

namespace engine {
class AudioLibrary;
class ComponentRegistry;
class SpriteLibrary;
}

namespace shell {

void registerShellComponents(engine::ComponentRegistry& registry);
void registerShellAssets(engine::SpriteLibrary& sprites, engine::AudioLibrary& audio);

} // namespace shell
