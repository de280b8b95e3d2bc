#pragma once
// What the game's audio library keeps at most. Sound effects are short raw clips, dropped when over
// their bound and synthesised again when next played. The music loops are kept compressed (a
// quarter of their raw size), and their bound holds the loops of all seven games, so each loop is
// synthesised once, the first time its game is played, however often its scene comes back.

#include "engine/AudioLibrary.h"

#include <cstddef>

namespace app {

inline constexpr std::size_t kKeptClipBytes = 3u << 20;
inline constexpr std::size_t kKeptMusicBytes = 3u << 20;

inline void boundAudio(engine::AudioLibrary& audio)
{
    audio.setKeptBytes(kKeptClipBytes);
    audio.setKeptCompressedBytes(kKeptMusicBytes);
}

} // namespace app
