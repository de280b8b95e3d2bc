#pragma once
// The knife hit's own clips: the whoosh of a throw and the thud of a knife going into the wood.
// registerKnifeSounds defines them in the audio library under the names below.

#include <string_view>

namespace engine {
class AudioLibrary;
}

namespace HitReward::sounds {

inline constexpr std::string_view kThrow = "knife/throw";
inline constexpr std::string_view kThud = "knife/thud";

void registerKnifeSounds(engine::AudioLibrary& audio);

} // namespace HitReward::sounds
