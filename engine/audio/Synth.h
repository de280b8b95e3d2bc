#pragma once
// Sound synthesis for the game's own clips: mono waves at 44.1 kHz as floats in -1..1, built from
// tones, bells, clicks, noise and glides, mixed and joined, then turned into the 16-bit PCM an
// AudioLibrary generator returns:
//
//     audio.define("coin", [] {
//         using namespace engine::synth;
//         Wave wave = chime(noteFrequency(84), 0.6f);
//         mixInto(wave, chime(noteFrequency(91), 0.5f), 0.07f);
//         return toPcm(wave);
//     });
//
// Everything is deterministic: noise comes from a seeded generator, so a clip is the same every run.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine::synth {

inline constexpr int kSampleRate = 44100;

using Wave = std::vector<float>;

enum class Waveform { Sine, Square, Triangle, Saw };

// Attack, decay and release in seconds; sustain is a level (0..1). The release ends the sound, so a
// tone of `seconds` starts releasing at seconds - release.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.08f;
    float sustain = 0.7f;
    float release = 0.08f;
};

[[nodiscard]] std::size_t sampleCount(float seconds);
// Equal temperament, note 69 = A4 = 440 Hz, 60 = middle C.
[[nodiscard]] float noteFrequency(int note);

[[nodiscard]] Wave silence(float seconds);
[[nodiscard]] Wave tone(float frequency, float seconds, Waveform waveform = Waveform::Sine, Envelope envelope = {},
                        float amplitude = 0.5f);
// A glide from one frequency to another (even steps in pitch), as for a rising "whoosh" or a drop.
[[nodiscard]] Wave sweep(float fromFrequency, float toFrequency, float seconds, Waveform waveform = Waveform::Sine,
                         Envelope envelope = {}, float amplitude = 0.5f);
// A bell: inharmonic partials, each dying away on its own, the high ones first.
[[nodiscard]] Wave chime(float frequency, float seconds, float amplitude = 0.5f);
// A short tick for buttons and wheel pegs.
[[nodiscard]] Wave click(float amplitude = 0.6f);
// Noise between two cut-off frequencies, shaped by the envelope.
[[nodiscard]] Wave noise(float seconds, float lowCut, float highCut, Envelope envelope = {}, float amplitude = 0.5f,
                         std::uint32_t seed = 1);
// Drum voices for the loop sequencer, also fine as effects.
[[nodiscard]] Wave kick(float amplitude = 0.8f);
[[nodiscard]] Wave snare(float amplitude = 0.5f);
[[nodiscard]] Wave hiHat(float amplitude = 0.25f);

// Adds `source` times `gain` into `target` from `atSeconds` on, growing `target` as needed.
void mixInto(Wave& target, const Wave& source, float atSeconds = 0, float gain = 1);
[[nodiscard]] Wave mix(const Wave& first, const Wave& second, float secondGain = 1);
[[nodiscard]] Wave concat(std::initializer_list<Wave> parts);
[[nodiscard]] Wave scaled(Wave wave, float gain);
// Scales so the loudest sample is `peak` (a silent wave stays silent).
[[nodiscard]] Wave normalized(Wave wave, float peak = 0.9f);
// Linear fades at both ends, to end a clip without a click.
[[nodiscard]] Wave faded(Wave wave, float fadeInSeconds, float fadeOutSeconds);
[[nodiscard]] float peak(const Wave& wave);

// 16-bit PCM; samples beyond full scale are clipped, never wrapped.
[[nodiscard]] std::vector<std::int16_t> toPcm(const Wave& wave, float gain = 1);

} // namespace engine::synth
