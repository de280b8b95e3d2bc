#pragma once
// The claw machine's own clip: the clunk of the claw stopping on the heap and its arms starting to
// close. registerClawSounds defines it in the audio library under the name below. The claw's motor
// and the win are the shared players' sounds.

#include <string_view>

namespace engine {
class AudioLibrary;
}

namespace ClawMachine::sounds {

inline constexpr std::string_view kGrab = "claw/grab";

void registerClawSounds(engine::AudioLibrary& audio);

} // namespace ClawMachine::sounds
