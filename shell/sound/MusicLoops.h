#pragma once
// The seven background loops, one per game: a short chord progression with bass, pad, arpeggio and
// drums, made to repeat without a seam (notes sounding past the end fold back into the start).

#include "core/GameTable.h"
#include "engine/audio/Synth.h"

#include <array>
#include <cstdint>
#include <vector>

namespace shell::sounds {

struct LoopStyle {
    float tempo = 120;                 // beats a minute, four beats a bar
    int root = 60;                     // MIDI note of the key
    bool minor = false;
    std::array<int, 4> progression{};  // scale degrees (0-based) of the four chords, one a bar
    engine::synth::Waveform lead = engine::synth::Waveform::Square;
    int arpeggioShape = 0;             // which of the arpeggio patterns
    float swing = 0;                   // delay of every second eighth, in eighths
};

[[nodiscard]] engine::synth::Wave musicLoop(const LoopStyle& style);
// The style of a game's loop.
[[nodiscard]] LoopStyle loopStyleOfGame(core::GameId game);
// A game's loop as the audio library holds it before compressing it.
[[nodiscard]] std::vector<std::int16_t> musicLoopPcm(core::GameId game);

} // namespace shell::sounds
