#pragma once
// Defines every sound of the game in the audio library: the button, win and game sounds of the sound
// player, the effect sounds of the effects player and the seven background loops. All of them are
// synthesised on first use; the game ships no recorded audio. The loops are kept compressed.

namespace engine {
class AudioLibrary;
}

namespace shell {

void registerShellSounds(engine::AudioLibrary& audio);

} // namespace shell
