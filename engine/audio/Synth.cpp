/*
 * Builds waves sample by sample and shapes them with an envelope. Tones and sweeps share one
 * oscillator loop and differ only in the frequency function they pass to it, while chimes sum
 * decaying sines directly and noise filters a seeded generator. The drum voices layer these with
 * mixInto. Samples may go beyond 1 at any stage up to toPcm, the one place where they are clipped.
 * Nothing is kept between calls, so the same arguments give the same wave.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::synth {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kSampleSeconds = 1.0f / kSampleRate;

// Level of the attack-decay-sustain part `t` seconds in.
float rise(const Envelope& envelope, float attack, float t)
{
    // With a zero attack this test fails from t = 0 on, so the division by attack is never reached
    // and the sound begins in its decay or sustain part.
    if (t < attack)
        return t / attack;
    // With attack 0.005, decay 0.08 and sustain 0.7, t = 0.045 is halfway through the decay: 1 -
    // 0.3 * 0.5 = 0.85.
    if (t < attack + envelope.decay && envelope.decay > 0)
        return 1.0f - (1.0f - envelope.sustain) * ((t - attack) / envelope.decay);
    return envelope.sustain;
}

// Level of an ADSR envelope `t` seconds into a sound `length` seconds long.
float envelopeAt(const Envelope& envelope, float t, float length)
{
    float attack = std::max(envelope.attack, 0.0f);
    float release = std::max(envelope.release, 0.0f);
    // A sound shorter than its attack and release shares its length between the two.
    if (attack + release > length && attack + release > 0) {
        // For example, attack 0.03 and release 0.05 in a sound of 0.04 s give a share of 0.5, so
        // attack becomes 0.015 and release 0.025, which together fill the length exactly.
        float share = length / (attack + release);
        attack *= share;
        release *= share;
    }
    float releaseStart = length - release;
    // The release falls in a straight line from the level reached at releaseStart, not from the
    // sustain level, so a note released during its decay does not jump.
    float level = t < releaseStart ? rise(envelope, attack, t)
                                   : rise(envelope, attack, releaseStart) * (length - t) / std::max(release, 1e-6f);
    return std::clamp(level, 0.0f, 1.0f);
}

// Softens the jump of a square or saw wave at `phase` (0..1) with step `increment`, so high notes
// do not alias into whistles.
float polyBlep(float phase, float increment)
{
    // Just after the jump the correction runs from -1 at phase 0 to 0 one step later; just before
    // it, from 0 up to 1. Added to an upward jump from -1 to 1, both sides meet at 0.
    if (phase < increment) {
        float x = phase / increment;
        return x + x - x * x - 1.0f;
    }
    if (phase > 1.0f - increment) {
        float x = (phase - 1.0f) / increment;
        return x * x + x + x + 1.0f;
    }
    return 0.0f;
}

float oscillator(Waveform waveform, float phase, float increment)
{
    switch (waveform) {
    case Waveform::Sine:
        return std::sin(kTwoPi * phase);
    case Waveform::Square: {
        float value = phase < 0.5f ? 1.0f : -1.0f;
        // The square rises at phase 0 and falls at phase 0.5. The falling edge gets the same
        // correction shifted by half a cycle and with its sign reversed.
        value += polyBlep(phase, increment);
        value -= polyBlep(std::fmod(phase + 0.5f, 1.0f), increment);
        return value * 0.7f; // a square is louder than a sine at the same peak
    }
    case Waveform::Triangle:
        // Runs from -1 at phase 0 to 1 at phase 0.5 and back. It has corners but no jumps, so it
        // needs no correction.
        return 1.0f - 4.0f * std::abs(phase - 0.5f);
    case Waveform::Saw:
        return (2.0f * phase - 1.0f - polyBlep(phase, increment)) * 0.8f;
    }
    return 0.0f;
}

// The phase is accumulated rather than computed as frequency * t, so it stays continuous while
// frequencyAt changes the pitch during a sweep.
template<class FrequencyAt>
Wave oscillate(float seconds, Waveform waveform, const Envelope& envelope, float amplitude, FrequencyAt frequencyAt)
{
    Wave wave(sampleCount(seconds));
    float phase = 0;
    float length = static_cast<float>(wave.size()) * kSampleSeconds;
    for (std::size_t i = 0; i < wave.size(); ++i) {
        float t = static_cast<float>(i) * kSampleSeconds;
        // Half a cycle a sample is the highest pitch the sample rate can carry, so faster
        // frequencies are held there.
        float increment = std::min(frequencyAt(t) * kSampleSeconds, 0.5f);
        wave[i] = oscillator(waveform, phase, increment) * envelopeAt(envelope, t, length) * amplitude;
        phase += increment;
        // Wrapping back into 0..1 is what oscillator and polyBlep expect, and it keeps the float
        // precise in long sounds.
        phase -= std::floor(phase);
    }
    return wave;
}

// A small deterministic generator: the same seed gives the same noise on every machine.
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed)
        : state_(seed * 2654435761u + 1u)
    {
    }
    float next()
    {
        // These xorshift steps rely on 32-bit unsigned wraparound. A state of 0 would stay 0 for
        // good; the + 1 in the constructor keeps seed 0 from starting there.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Maps the 32-bit state onto -1..1, with 2^31 landing on 0.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

float onePoleCoefficient(float cutoff)
{
    // The share of the remaining distance a one-pole low-pass covers in each sample: about 0.30
    // for a cutoff of 2500 Hz. The clamp keeps it between 0 and 1, so the filter cannot overshoot.
    return 1.0f - std::exp(-kTwoPi * std::clamp(cutoff, 1.0f, kSampleRate * 0.49f) * kSampleSeconds);
}

} // namespace

std::size_t sampleCount(float seconds)
{
    // Rounds to the nearest sample, so 0.5 s is 22050. Zero and negative lengths give an empty
    // wave instead of a huge unsigned count.
    return seconds <= 0 ? 0 : static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

float noteFrequency(int note)
{
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

Wave silence(float seconds)
{
    return Wave(sampleCount(seconds), 0.0f);
}

Wave tone(float frequency, float seconds, Waveform waveform, Envelope envelope, float amplitude)
{
    return oscillate(seconds, waveform, envelope, amplitude, [frequency](float) { return frequency; });
}

Wave sweep(float fromFrequency, float toFrequency, float seconds, Waveform waveform, Envelope envelope, float amplitude)
{
    // The glide multiplies by a ratio, so both ends must be above zero. From 220 to 880 Hz the
    // ratio is 4, and halfway through the pitch is 220 * 2 = 440 Hz.
    fromFrequency = std::max(fromFrequency, 1.0f);
    toFrequency = std::max(toFrequency, 1.0f);
    float ratio = toFrequency / fromFrequency;
    float length = std::max(seconds, kSampleSeconds);
    return oscillate(seconds, waveform, envelope, amplitude,
                     [=](float t) { return fromFrequency * std::pow(ratio, t / length); });
}

Wave chime(float frequency, float seconds, float amplitude)
{
    struct Partial {
        float ratio;
        float level;
        float decay; // share of the clip length over which the partial falls by e^-4
    };
    // A struck bar or bell: inharmonic overtones and a slightly detuned twin of the fundamental
    // for a slow shimmer.
    static constexpr Partial kPartials[] = {
        {1.0f, 1.0f, 1.0f}, {1.0035f, 0.5f, 0.9f}, {2.0f, 0.45f, 0.6f},
        {2.76f, 0.35f, 0.45f}, {5.40f, 0.18f, 0.25f}, {8.93f, 0.08f, 0.15f},
    };
    Wave wave(sampleCount(seconds));
    // Only the partials that will sound are summed, so their levels add up to 1 after the division
    // and amplitude bounds the peak. At 2300 Hz the 8.93 partial would lie at 20539 Hz, above the
    // limit of 19845, and is left out of both loops.
    float totalLevel = 0;
    for (const Partial& partial : kPartials) {
        if (frequency * partial.ratio < kSampleRate * 0.45f)
            totalLevel += partial.level;
    }
    float length = static_cast<float>(wave.size()) * kSampleSeconds;
    for (const Partial& partial : kPartials) {
        float f = frequency * partial.ratio;
        if (f >= kSampleRate * 0.45f)
            continue;
        // Four time constants span the partial's share of the clip. In a 0.6 s chime a decay of
        // 0.6 gives 0.09 s, so that partial is down to about 2% after 0.36 s.
        float timeConstant = std::max(length * partial.decay / 4.0f, 1e-3f);
        for (std::size_t i = 0; i < wave.size(); ++i) {
            float t = static_cast<float>(i) * kSampleSeconds;
            wave[i] += std::sin(kTwoPi * f * t) * std::exp(-t / timeConstant) * partial.level / totalLevel;
        }
    }
    // A 2 ms strike and a short fade at the end: no click at either edge.
    Envelope edges{0.002f, 0.0f, 1.0f, std::min(0.02f, length * 0.2f)};
    for (std::size_t i = 0; i < wave.size(); ++i)
        wave[i] *= envelopeAt(edges, static_cast<float>(i) * kSampleSeconds, length) * amplitude;
    return wave;
}

Wave click(float amplitude)
{
    // Both layers last 12 ms, so mixing in the tone does not lengthen the click. The sum is not
    // normalized again: amplitude sets the level of each layer, not the exact peak.
    Wave wave = noise(0.012f, 2500.0f, 9000.0f, {0.0005f, 0.004f, 0.15f, 0.006f}, amplitude * 0.8f, 7);
    mixInto(wave, tone(1800.0f, 0.012f, Waveform::Sine, {0.0005f, 0.005f, 0.1f, 0.006f}, amplitude * 0.6f));
    return wave;
}

Wave noise(float seconds, float lowCut, float highCut, Envelope envelope, float amplitude, std::uint32_t seed)
{
    Wave wave(sampleCount(seconds));
    NoiseSource source(seed);
    float high = onePoleCoefficient(highCut);
    float low = onePoleCoefficient(lowCut);
    float lowpass1 = 0;
    float lowpass2 = 0;
    float rumble = 0;
    float length = static_cast<float>(wave.size()) * kSampleSeconds;
    for (std::size_t i = 0; i < wave.size(); ++i) {
        float white = source.next();
        // Two low-passes in a row cut the highs more steeply than one. Subtracting a slower
        // low-pass of the result then removes what lies below lowCut.
        lowpass1 += high * (white - lowpass1);
        lowpass2 += high * (lowpass1 - lowpass2);
        rumble += low * (lowpass2 - rumble);
        float band = lowpass2 - rumble;
        wave[i] = band * envelopeAt(envelope, static_cast<float>(i) * kSampleSeconds, length);
    }
    // Filtering takes away a varying part of the level, so the peak is set last, after the
    // envelope, and amplitude means the same for every band.
    return normalized(std::move(wave), amplitude);
}

Wave kick(float amplitude)
{
    constexpr float kLength = 0.35f;
    Wave wave = sweep(150.0f, 42.0f, kLength, Waveform::Sine, {0.001f, 0.0f, 1.0f, 0.02f}, amplitude);
    // The sweep's own envelope holds full level until its release; this decay gives the drum its
    // shape, falling to about 37% after 0.09 s.
    for (std::size_t i = 0; i < wave.size(); ++i)
        wave[i] *= std::exp(-static_cast<float>(i) * kSampleSeconds / 0.09f);
    mixInto(wave, click(amplitude * 0.3f));
    return wave;
}

Wave snare(float amplitude)
{
    // The noise lasts 0.2 s and the tone under it 0.12 s, so the noise decides the length of the
    // snare.
    Wave wave = noise(0.2f, 900.0f, 8000.0f, {0.001f, 0.06f, 0.25f, 0.12f}, amplitude, 11);
    mixInto(wave, tone(190.0f, 0.12f, Waveform::Triangle, {0.001f, 0.04f, 0.2f, 0.07f}, amplitude * 0.6f));
    return wave;
}

Wave hiHat(float amplitude)
{
    return noise(0.06f, 6500.0f, 16000.0f, {0.0005f, 0.015f, 0.3f, 0.04f}, amplitude, 23);
}

void mixInto(Wave& target, const Wave& source, float atSeconds, float gain)
{
    // A negative start counts as 0. Mixing 0.5 s at 0.07 s into a 0.6 s wave ends at sample 3087 +
    // 22050 = 25137 of 26460, so the target keeps its size.
    std::size_t offset = sampleCount(std::max(atSeconds, 0.0f));
    if (target.size() < offset + source.size())
        target.resize(offset + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i)
        target[offset + i] += source[i] * gain;
}

Wave mix(const Wave& first, const Wave& second, float secondGain)
{
    Wave result = first;
    mixInto(result, second, 0, secondGain);
    return result;
}

Wave concat(std::initializer_list<Wave> parts)
{
    Wave result;
    // Parts are joined without a crossfade, so a part that does not end near zero can click at the
    // seam.
    for (const Wave& part : parts)
        result.insert(result.end(), part.begin(), part.end());
    return result;
}

Wave scaled(Wave wave, float gain)
{
    for (float& sample : wave)
        sample *= gain;
    return wave;
}

float peak(const Wave& wave)
{
    float loudest = 0;
    for (float sample : wave)
        loudest = std::max(loudest, std::abs(sample));
    return loudest;
}

Wave normalized(Wave wave, float target)
{
    float loudest = peak(wave);
    if (loudest <= 0)
        return wave;
    // Works in both directions: a peak of 0.25 with a target of 0.9 gives a gain of 3.6.
    return scaled(std::move(wave), target / loudest);
}

Wave faded(Wave wave, float fadeInSeconds, float fadeOutSeconds)
{
    // Each fade is capped at the wave's length, which keeps the indices valid. Where the two
    // overlap, both factors apply.
    std::size_t in = std::min(sampleCount(fadeInSeconds), wave.size());
    std::size_t out = std::min(sampleCount(fadeOutSeconds), wave.size());
    for (std::size_t i = 0; i < in; ++i)
        wave[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i)
        wave[wave.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    return wave;
}

std::vector<std::int16_t> toPcm(const Wave& wave, float gain)
{
    std::vector<std::int16_t> pcm(wave.size());
    for (std::size_t i = 0; i < wave.size(); ++i) {
        // Clamping comes before the conversion because a larger value would not fit 16 bits.
        // Scaling by 32767 lets +1 fit, and -1 becomes -32767.
        float value = std::clamp(wave[i] * gain, -1.0f, 1.0f);
        pcm[i] = static_cast<std::int16_t>(std::lround(value * 32767.0f));
    }
    return pcm;
}

} // namespace engine::synth
