/*
 * Synthesises each effect clip by layering simple sounds: a first wave is made, further ones are
 * mixed in at offsets in seconds, and the sum is normalized to the clip's own level. The
 * amplitudes inside a function therefore set the balance between its layers, and the last step
 * sets how loud the clip is. Pitches are mostly MIDI note numbers, where 12 is an octave and 7 a
 * fifth. Layers come before normalizing, since anything mixed in later could exceed the level.
 */
#include "shell/sound/EffectSounds.h"

#include <cmath>

namespace shell::sounds {

using namespace engine::synth;

namespace {

Wave coinTing(int note, float seconds, float amplitude)
{
    Wave wave = chime(noteFrequency(note), seconds, amplitude);
    // The second ting is a fifth higher, half as loud and 45 ms late. At 0.35 s it lasts 0.28 s
    // and ends at 0.325 s, inside the first; below about 0.225 s it would outlast it.
    mixInto(wave, chime(noteFrequency(note + 7), seconds * 0.8f, amplitude * 0.5f), 0.045f);
    return wave;
}

} // namespace

Wave button()
{
    Wave wave = click(0.5f);
    mixInto(wave, tone(1320.0f, 0.07f, Waveform::Sine, {0.002f, 0.03f, 0.3f, 0.03f}, 0.35f), 0.004f);
    return normalized(wave, 0.7f);
}

Wave win()
{
    Wave wave;
    // A rising C major chord, one note every 0.09 s.
    const int notes[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i)
        mixInto(wave, chime(noteFrequency(notes[i]), 0.9f, 0.45f), static_cast<float>(i) * 0.09f);
    // The low C enters at 0.36 s together with the fifth chime (4 * 0.09), so both finish at 1.26
    // s.
    mixInto(wave, tone(noteFrequency(60), 0.9f, Waveform::Triangle, {0.01f, 0.2f, 0.4f, 0.3f}, 0.25f), 0.36f);
    return normalized(faded(wave, 0, 0.1f), 0.85f);
}

Wave spinButton()
{
    Wave wave = click(0.5f);
    mixInto(wave, sweep(320.0f, 980.0f, 0.16f, Waveform::Triangle, {0.005f, 0.05f, 0.6f, 0.05f}, 0.4f), 0.01f);
    return normalized(wave, 0.75f);
}

Wave coinSpill()
{
    Wave wave;
    // A shower of coins: bright tings at scattered times and pitches, thinning out.
    const int notes[] = {91, 88, 93, 86, 95, 89, 92, 87, 94, 90, 96, 88};
    float at = 0;
    for (int i = 0; i < 12; ++i) {
        mixInto(wave, coinTing(notes[i], 0.35f, 0.32f), at);
        // The gap grows with i, and the i % 3 term keeps it uneven: 0.035 s after the first coin,
        // 0.051 after the second, 0.067 after the third, then 0.053. The twelfth coin falls at
        // about 0.815 s.
        at += 0.035f + 0.01f * static_cast<float>(i % 3) + 0.006f * static_cast<float>(i);
    }
    mixInto(wave, noise(0.6f, 3000.0f, 12000.0f, {0.01f, 0.2f, 0.2f, 0.3f}, 0.08f, 5));
    return normalized(faded(wave, 0, 0.05f), 0.8f);
}

Wave swipe()
{
    Wave wave = noise(0.4f, 400.0f, 5000.0f, {0.12f, 0.1f, 0.5f, 0.18f}, 0.5f, 3);
    // Without an offset both layers start together; the sweep is 0.05 s shorter, so the noise ends
    // alone.
    mixInto(wave, sweep(200.0f, 700.0f, 0.35f, Waveform::Sine, {0.1f, 0.1f, 0.5f, 0.15f}, 0.2f));
    return normalized(wave, 0.7f);
}

Wave wheelSpin()
{
    // Pegs ticking past the pointer, fast at first and slowing to the stop (about five seconds).
    Wave wave;
    float at = 0;
    float gap = 0.045f;
    int index = 0;
    // Each gap is 6 % longer than the last, so tick n falls at 0.75 * (1.06^n - 1) seconds. That
    // gives 35 ticks, the last at about 4.69 s.
    while (at < 4.9f) {
        Wave tick = click(0.45f);
        // Even and odd ticks alternate between 2100 and 2250 Hz, so the row does not sound like
        // one repeated sample.
        mixInto(tick, tone(2100.0f + 150.0f * static_cast<float>(index % 2), 0.02f, Waveform::Sine,
                           {0.0005f, 0.008f, 0.1f, 0.01f}, 0.2f));
        mixInto(wave, tick, at);
        at += gap;
        gap *= 1.06f;
        ++index;
    }
    return normalized(faded(wave, 0, 0.05f), 0.6f);
}

Wave scratch()
{
    Wave wave;
    for (int i = 0; i < 4; ++i) {
        // Strokes of 0.22 s start every 0.24 s, leaving 20 ms of silence between them. The last
        // argument changes with i, from 31 to 34.
        mixInto(wave, noise(0.22f, 1500.0f, 9000.0f, {0.03f, 0.05f, 0.7f, 0.08f}, 0.45f,
                            static_cast<std::uint32_t>(31 + i)),
                static_cast<float>(i) * 0.24f);
    }
    return normalized(wave, 0.6f);
}

Wave clawMove()
{
    Wave wave = tone(92.0f, 1.2f, Waveform::Saw, {0.05f, 0.1f, 0.8f, 0.15f}, 0.25f);
    // An exact octave above 92 Hz would be 184; the extra half hertz makes this layer drift slowly
    // against the saw instead of locking to it.
    mixInto(wave, tone(184.5f, 1.2f, Waveform::Square, {0.05f, 0.1f, 0.8f, 0.15f}, 0.08f));
    mixInto(wave, noise(1.2f, 200.0f, 1800.0f, {0.05f, 0.1f, 0.8f, 0.15f}, 0.12f, 9));
    // A slow wobble, as of a small motor straining.
    for (std::size_t i = 0; i < wave.size(); ++i)
        wave[i] *= 0.8f + 0.2f * std::sin(static_cast<float>(i) * 2.0f * 3.14159265f * 7.0f / kSampleRate);
    // The wobble before this swings the gain between 0.6 and 1.0 seven times a second, and covers
    // all three layers because they are already mixed.
    return normalized(wave, 0.6f);
}

Wave woodHit()
{
    // The layers get shorter from body to knock: 0.12 s, 0.06 s and 0.05 s.
    Wave wave = tone(260.0f, 0.12f, Waveform::Triangle, {0.001f, 0.03f, 0.2f, 0.07f}, 0.6f);
    mixInto(wave, tone(610.0f, 0.06f, Waveform::Sine, {0.001f, 0.02f, 0.1f, 0.03f}, 0.3f));
    mixInto(wave, noise(0.05f, 300.0f, 3000.0f, {0.001f, 0.02f, 0.1f, 0.02f}, 0.4f, 13));
    return normalized(wave, 0.75f);
}

Wave electric()
{
    Wave wave = sweep(1600.0f, 180.0f, 0.45f, Waveform::Square, {0.002f, 0.1f, 0.5f, 0.15f}, 0.3f);
    mixInto(wave, noise(0.45f, 2000.0f, 11000.0f, {0.002f, 0.1f, 0.4f, 0.2f}, 0.3f, 17));
    // Crackle: chop the sound into short bursts.
    for (std::size_t i = 0; i < wave.size(); ++i) {
        // Slots are 900 samples long and every fifth one is dimmed to 20 %: samples 2700 to 3599,
        // then 7200 to 8099, and so on.
        std::size_t slot = (i / 900) % 5;
        if (slot == 3)
            wave[i] *= 0.2f;
    }
    // Mixed in after the chopping, so the bell rings through unbroken.
    mixInto(wave, chime(noteFrequency(84), 0.5f, 0.3f), 0.12f);
    return normalized(wave, 0.8f);
}

Wave gem()
{
    Wave wave = chime(noteFrequency(88), 0.7f, 0.5f);
    // A fifth and then an octave above the first note, each later, shorter and quieter.
    mixInto(wave, chime(noteFrequency(95), 0.6f, 0.35f), 0.07f);
    mixInto(wave, chime(noteFrequency(100), 0.5f, 0.2f), 0.14f);
    return normalized(wave, 0.8f);
}

Wave heart()
{
    Wave wave = sweep(noteFrequency(72), noteFrequency(79), 0.18f, Waveform::Sine, {0.01f, 0.05f, 0.7f, 0.06f}, 0.5f);
    // Starts at note 79, where the first sweep ends, and 20 ms before that one is over, so the two
    // join into one rising glide.
    mixInto(wave, sweep(noteFrequency(79), noteFrequency(84), 0.3f, Waveform::Sine, {0.01f, 0.08f, 0.6f, 0.15f}, 0.5f),
            0.16f);
    mixInto(wave, chime(noteFrequency(91), 0.5f, 0.2f), 0.2f);
    return normalized(wave, 0.75f);
}

Wave money()
{
    Wave wave = noise(0.05f, 1500.0f, 8000.0f, {0.001f, 0.02f, 0.3f, 0.02f}, 0.5f, 19);
    mixInto(wave, tone(180.0f, 0.06f, Waveform::Triangle, {0.001f, 0.03f, 0.2f, 0.02f}, 0.4f), 0.0f);
    // The bells wait until the noise (0.05 s) and the thud (0.06 s) are over.
    mixInto(wave, chime(noteFrequency(100), 0.9f, 0.45f), 0.08f);
    mixInto(wave, chime(noteFrequency(103), 0.8f, 0.4f), 0.14f);
    return normalized(wave, 0.85f);
}

Wave stars()
{
    Wave wave;
    const int notes[] = {84, 91, 88, 96, 93, 100};
    for (int i = 0; i < 6; ++i)
        mixInto(wave, chime(noteFrequency(notes[i]), 0.5f, 0.35f), static_cast<float>(i) * 0.06f);
    return normalized(faded(wave, 0, 0.08f), 0.8f);
}

Wave skull()
{
    Wave wave = sweep(noteFrequency(55), noteFrequency(52), 0.3f, Waveform::Saw, {0.01f, 0.1f, 0.6f, 0.1f}, 0.35f);
    // Takes over at 0.3 s from note 52, exactly where and when the first sweep stops, for one fall
    // of nine semitones.
    mixInto(wave, sweep(noteFrequency(52), noteFrequency(46), 0.6f, Waveform::Saw, {0.01f, 0.1f, 0.6f, 0.3f}, 0.35f),
            0.3f);
    return normalized(faded(wave, 0, 0.05f), 0.7f);
}

Wave coinWin()
{
    Wave wave = coinTing(88, 0.7f, 0.5f);
    // The three tings start 0.1 s apart and each lasts longer than the one before, so they end in
    // order at 0.7, 0.9 and 1.1 s.
    mixInto(wave, coinTing(93, 0.8f, 0.5f), 0.1f);
    mixInto(wave, coinTing(100, 0.9f, 0.4f), 0.2f);
    return normalized(wave, 0.85f);
}

Wave explosion()
{
    Wave wave = noise(0.9f, 40.0f, 2500.0f, {0.002f, 0.2f, 0.3f, 0.5f}, 0.7f, 29);
    mixInto(wave, kick(0.9f));
    // The finished stars clip serves as a layer here, so a change to stars() changes the explosion
    // too.
    mixInto(wave, stars(), 0.15f, 0.4f);
    return normalized(wave, 0.85f);
}

} // namespace shell::sounds
