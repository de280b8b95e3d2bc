#pragma once
// The drop coin's own clip: the clink of the coin dropping into a slot. registerDropCoinSounds
// defines it in the audio library under the name below. The pins' wood knock and the win are the
// shared players' sounds.

#include <string_view>

namespace engine {
class AudioLibrary;
}

namespace DropGame::sounds {

inline constexpr std::string_view kSlotClink = "dropcoin/clink";

void registerDropCoinSounds(engine::AudioLibrary& audio);

} // namespace DropGame::sounds
