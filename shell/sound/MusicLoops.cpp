/*
 * Renders a game's background music from a small style record. loopStyleOfGame picks the style,
 * musicLoop mixes eight bars of notes and drums into one float wave, and musicLoopPcm converts the
 * result to 16-bit samples. Notes are chosen as scale degrees and turned into MIDI numbers by
 * scaleNote, so one pattern fits any key, major or minor. The wave grows past the last bar while
 * notes ring out, and is folded to the exact loop length before it is normalized.
 */
#include "shell/sound/MusicLoops.h"

#include <algorithm>

namespace shell::sounds {

using namespace engine::synth;

namespace {

constexpr int kBars = 8; // the four-chord progression twice

int scaleNote(int root, bool minor, int degree)
{
    static constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
    static constexpr int kMinor[] = {0, 2, 3, 5, 7, 8, 10};
    // Rounds down for negative degrees too, so that step stays within 0 to 6. Degree 9 gives
    // octave 1 and step 2; degree -1 gives octave -1 and step 6, which in major is root - 1. Plain
    // division would give octave 0 and index the table with -1.
    int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    int step = degree - octave * 7;
    return root + octave * 12 + (minor ? kMinor[step] : kMajor[step]);
}

// Folds the tail that rings past `length` samples back onto the start, so the loop has no seam.
Wave foldToLength(Wave wave, std::size_t length)
{
    // The modulo also wraps a tail longer than the loop itself. `length` must not be zero when the
    // wave holds samples.
    for (std::size_t i = length; i < wave.size(); ++i)
        wave[i % length] += wave[i];
    // Cuts the tail only after it has been added in; a wave that came out short is padded with
    // silence.
    wave.resize(length, 0.0f);
    return wave;
}

} // namespace

Wave musicLoop(const LoopStyle& style)
{
    // The tempo must be above zero. At 120 a beat is 0.5 s, a bar 2 s, and the eight bars 16 s.
    float beat = 60.0f / style.tempo;
    float bar = beat * 4;
    float eighth = beat / 2;
    Wave wave;
    static constexpr int kArpeggios[3][8] = {
        {0, 2, 4, 7, 4, 2, 0, 2}, {0, 4, 2, 4, 7, 4, 2, 4}, {7, 4, 2, 0, 2, 4, 7, 9}};
    // A shape outside 0 to 2 takes the nearest pattern instead of reading past the table.
    const int* arpeggio = kArpeggios[std::clamp(style.arpeggioShape, 0, 2)];

    for (int barIndex = 0; barIndex < kBars; ++barIndex) {
        float barStart = bar * static_cast<float>(barIndex);
        int degree = style.progression[static_cast<std::size_t>(barIndex % 4)];
        // Pad: the triad, soft and long.
        for (int voice = 0; voice < 3; ++voice) {
            // Every second scale step makes the triad. Degree 4 in major uses degrees 4, 6 and 8,
            // which are 7, 11 and 14 semitones above the root.
            int note = scaleNote(style.root, style.minor, degree + voice * 2);
            mixInto(wave, tone(noteFrequency(note), bar, Waveform::Triangle, {0.15f, 0.3f, 0.6f, 0.3f}, 0.06f),
                    barStart);
        }
        // Bass: root on every beat, the fifth on the off-beat of beat four.
        int bassNote = scaleNote(style.root - 24, style.minor, degree);
        for (int b = 0; b < 4; ++b) {
            mixInto(wave, tone(noteFrequency(bassNote), beat * 0.8f, Waveform::Triangle, {0.005f, 0.08f, 0.6f, 0.1f},
                               0.32f),
                    barStart + beat * static_cast<float>(b));
        }
        // The fifth is a fixed 7 semitones, not a scale step, and falls on the second half of beat
        // four.
        mixInto(wave, tone(noteFrequency(bassNote + 7), eighth * 0.9f, Waveform::Triangle, {0.005f, 0.05f, 0.5f, 0.05f},
                           0.22f),
                barStart + beat * 3.5f);
        // Arpeggio: eighth notes over the chord, an octave up.
        for (int e = 0; e < 8; ++e) {
            int note = scaleNote(style.root + 12, style.minor, degree + arpeggio[e]);
            // Only odd eighths are delayed. At tempo 132 with swing 0.15, an eighth is about 0.227
            // s and the delay about 0.034 s.
            float at = barStart + eighth * static_cast<float>(e) + (e % 2 ? style.swing * eighth : 0.0f);
            mixInto(wave, tone(noteFrequency(note), eighth * 0.85f, style.lead, {0.004f, 0.06f, 0.35f, 0.05f}, 0.07f),
                    at);
        }
        // A bell on the first beat of every second bar.
        if (barIndex % 2 == 0)
            mixInto(wave, chime(noteFrequency(scaleNote(style.root + 24, style.minor, degree)), bar, 0.08f), barStart);
        // Drums.
        for (int b = 0; b < 4; ++b) {
            float at = barStart + beat * static_cast<float>(b);
            if (b % 2 == 0)
                mixInto(wave, kick(0.5f), at);
            else
                mixInto(wave, snare(0.22f), at);
            mixInto(wave, hiHat(0.1f), at);
            // Takes the same swing as the arpeggio, so the off-beat hat coincides with its odd
            // notes.
            mixInto(wave, hiHat(0.07f), at + eighth + style.swing * eighth);
        }
    }
    // The length comes from the bar count, not from the wave, so the repeat stays on the beat
    // whatever is still ringing.
    Wave looped = foldToLength(std::move(wave), sampleCount(bar * kBars));
    // Normalizing has to follow the fold, because the added tail can raise the peak.
    return normalized(std::move(looped), 0.7f);
}

LoopStyle loopStyleOfGame(core::GameId game)
{
    using core::GameId;
    // Values follow the member order of LoopStyle: tempo, root, minor, progression, lead, arpeggio
    // shape, swing.
    switch (game) {
    case GameId::TurnWheel: return {124, 62, false, {0, 4, 5, 3}, Waveform::Square, 0, 0};      // bright D major
    case GameId::SlotMachine: return {132, 65, false, {0, 3, 4, 4}, Waveform::Saw, 1, 0.15f};   // jazzy F major
    case GameId::DropCoin: return {112, 67, false, {0, 5, 3, 4}, Waveform::Triangle, 2, 0};
    case GameId::KnifeHit: return {140, 57, true, {0, 5, 2, 6}, Waveform::Square, 1, 0};        // A minor
    case GameId::ClawMachine: return {118, 64, false, {0, 3, 0, 4}, Waveform::Sine, 0, 0.2f};
    case GameId::TreasureHunt: return {104, 62, true, {0, 3, 6, 4}, Waveform::Triangle, 2, 0.1f}; // D minor
    case GameId::LuckyScratch: return {128, 69, false, {0, 4, 1, 3}, Waveform::Square, 2, 0};
    }
    // An unmatched id gets the defaults: tempo 120 in C major, with all four chords on degree 0.
    return {};
}

std::vector<std::int16_t> musicLoopPcm(core::GameId game)
{
    return toPcm(musicLoop(loopStyleOfGame(game)));
}

} // namespace shell::sounds
