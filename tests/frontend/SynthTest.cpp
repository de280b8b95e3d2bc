// Synthesised sounds have the lengths asked for, start and end without clicks, never wrap around
// full scale, and loops join seamlessly.

#include "engine/audio/LoopSequencer.h"
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using namespace engine::synth;

// Sounds are rendered to waves of float samples at 44100 a second, then checked for length, level,
// timing and smooth ends, first as single sounds and then as sequenced loops. This helper returns
// the largest jump between neighbouring samples, or 0 for a wave of fewer than two, and serves as
// the yardstick for a loop's join. The song builder writes the same music for different bar
// counts, so that a short loop played twice can be compared with a longer one played once.
float largestStep(const Wave& wave)
{
    float largest = 0;
    for (std::size_t i = 1; i < wave.size(); ++i)
        largest = std::max(largest, std::abs(wave[i] - wave[i - 1]));
    return largest;
}

TEST(Synth, EverySoundHasItsLengthAndNoClickAtEitherEnd)
{
    struct Case {
        std::string what;
        Wave wave;
        // Seconds times 44100: 0.5 s is 22050 samples. The last tone keeps its 441 samples
        // although its envelope times add up to far more than its 0.01 s.
        std::size_t samples;
    } cases[] = {
        {"sine tone", tone(440, 0.5f), 22050},
        {"square tone", tone(220, 0.25f, Waveform::Square), 11025},
        {"saw tone", tone(880, 0.1f, Waveform::Saw), 4410},
        {"triangle tone", tone(110, 1.0f, Waveform::Triangle), 44100},
        {"sweep", sweep(200, 1200, 0.3f), 13230},
        {"chime", chime(1318.5f, 0.8f), 35280},
        {"noise", noise(0.2f, 300, 4000), 8820},
        {"click", click(), 529},
        {"tone shorter than its envelope", tone(440, 0.01f, Waveform::Sine, {0.05f, 0.1f, 0.5f, 0.1f}), 441},
    };
    for (const Case& c : cases) {
        // This stops the test on a wrong size, since front() and back() on an empty wave are
        // undefined.
        ASSERT_EQ(c.wave.size(), c.samples) << c.what;
        EXPECT_LT(std::abs(c.wave.front()), 0.02f) << c.what << " starts at silence";
        EXPECT_LT(std::abs(c.wave.back()), 0.05f) << c.what << " ends at silence";
        // Without this, an all-zero wave would pass both silence checks.
        EXPECT_GT(peak(c.wave), 0.05f) << c.what << " is audible";
        EXPECT_LE(peak(c.wave), 1.0f) << c.what;
    }
}

TEST(Synth, FrequenciesFollowEqualTemperament)
{
    // Note 69 is 440 Hz and twelve notes make an octave, so 81 doubles it to 880 and 60 is 440 *
    // 2^(-9/12), about 261.63.
    EXPECT_FLOAT_EQ(noteFrequency(69), 440.0f);
    EXPECT_NEAR(noteFrequency(60), 261.63f, 0.01f);
    EXPECT_NEAR(noteFrequency(81), 880.0f, 0.01f);
    // One second of a 100 Hz sine crosses zero upwards 100 times.
    Wave wave = tone(100, 1.0f, Waveform::Sine, {0, 0, 1, 0}, 0.5f);
    int rising = 0;
    for (std::size_t i = 1; i < wave.size(); ++i)
        rising += wave[i - 1] < 0 && wave[i] >= 0;
    // A sine that starts at zero has no negative sample before its first rise, so that one may go
    // uncounted; hence the slack of 1.
    EXPECT_NEAR(rising, 100, 1);
}

TEST(Synth, PcmClipsAtFullScaleInsteadOfWrapping)
{
    Wave loud = mix(tone(200, 0.1f, Waveform::Square, {0, 0, 1, 0}, 1.0f),
                    tone(200, 0.1f, Waveform::Square, {0, 0, 1, 0}, 1.0f));
    // Two equal square waves in phase add up beyond full scale. If they did not, the clipping
    // checks below would never run.
    ASSERT_GT(peak(loud), 1.0f);
    std::vector<std::int16_t> pcm = toPcm(loud);
    ASSERT_EQ(pcm.size(), loud.size());
    for (std::size_t i = 0; i < loud.size(); ++i) {
        if (loud[i] > 1.0f) {
            ASSERT_EQ(pcm[i], 32767) << "sample " << i;
        }
        if (loud[i] < -1.0f) {
            ASSERT_EQ(pcm[i], -32767) << "sample " << i;
        }
        // Values up to half a step round to 0, so only louder positive samples must come out
        // positive. A wrapped sample would flip its sign and fail here.
        ASSERT_EQ(pcm[i] > 0, loud[i] > 0.5f / 32767) << "sign kept at sample " << i;
    }
}

TEST(Synth, MixingAndJoiningPlaceSoundsInTime)
{
    Wave a = tone(440, 0.1f);
    Wave b = tone(660, 0.2f);
    Wave joined = concat({a, silence(0.05f), b});
    EXPECT_EQ(joined.size(), a.size() + sampleCount(0.05f) + b.size());
    Wave layered = silence(0.1f);
    mixInto(layered, b, 0.05f, 0.5f);
    // The wave starts with 4410 samples; b enters at 2205 and is 8820 long, so the result must
    // grow to 11025.
    EXPECT_EQ(layered.size(), sampleCount(0.05f) + b.size()) << "mixing past the end grows the wave";
    EXPECT_EQ(layered[100], 0.0f) << "nothing before the offset";
    // Sample 3205 still lies in the original silence, so the sum is b alone at half gain.
    EXPECT_FLOAT_EQ(layered[sampleCount(0.05f) + 1000], b[1000] * 0.5f);
    EXPECT_NEAR(peak(normalized(b, 0.9f)), 0.9f, 1e-6f);
}

engine::LoopSequencer song(int bars)
{
    engine::LoopSequencer sequencer(118, bars);
    int bass = sequencer.addTrack({Waveform::Triangle, {0.005f, 0.1f, 0.7f, 0.08f}, 0.5f});
    int lead = sequencer.addTrack({Waveform::Square, {0.01f, 0.05f, 0.5f, 0.25f}, 0.25f});
    int bell = sequencer.addTrack({Waveform::Sine, {}, 0.2f, true});
    const int melody[] = {72, 76, 79, 76, 74, 77, 81, 84};
    for (int bar = 0; bar < bars; ++bar) {
        int base = bar * sequencer.stepsPerBar();
        // The bass alternates between notes 36 and 41, so the music repeats every two bars. The
        // comparison of two repeats with four bars depends on this.
        sequencer.note(bass, base, 36 + (bar % 2) * 5, 4);
        sequencer.note(bass, base + 8, 43, 4);
        for (int i = 0; i < 8; ++i)
            sequencer.note(lead, base + i * 2, melody[i], 2);
        // The last note of each bar rings on past the bar's end.
        sequencer.note(bell, base + 14, 96, 4);
    }
    sequencer.drumPattern(engine::Drum::Kick, "x...x...x...x...");
    sequencer.drumPattern(engine::Drum::Snare, "....x.......x...");
    sequencer.drumPattern(engine::Drum::HiHat, "x.o.x.o.x.o.x.o.");
    return sequencer;
}

TEST(LoopSequencer, LoopIsTheLengthOfItsBarsAndJoinsSeamlessly)
{
    engine::LoopSequencer two = song(2);
    EXPECT_EQ(two.totalSteps(), 32);
    EXPECT_EQ(two.loopSamples(), two.samplesPerStep() * 32);
    // Two bars of four beats at 118 a minute last about 4.068 s. Rounding each step to whole
    // samples shifts 32 steps by at most 16 samples, under 0.4 ms.
    EXPECT_NEAR(two.loopSeconds(), 2 * 4 * 60.0 / 118, 0.001);

    Wave loop = two.render();
    ASSERT_EQ(loop.size(), two.loopSamples());
    EXPECT_LE(peak(loop), 0.85f + 1e-6f);
    // Played back to back, the join is no bigger a step than any inside the loop.
    float join = std::abs(loop.front() - loop.back());
    EXPECT_LE(join, largestStep(loop));

    // The tail of the last bell wraps around: two repeats equal one performance of twice the bars.
    Wave twice = concat({loop, loop});
    Wave four = song(4).render();
    // The loop below indexes both waves by the same position, so unequal sizes must stop the test
    // first.
    ASSERT_EQ(four.size(), twice.size());
    float worst = 0;
    for (std::size_t i = 0; i < four.size(); ++i)
        worst = std::max(worst, std::abs(four[i] - twice[i]));
    // About three steps of 16-bit audio, room for float rounding but not for a missing tail.
    EXPECT_LT(worst, 1e-4f);
}

TEST(LoopSequencer, SilentLoopStaysSilentAndNotesOnUnknownTracksAreIgnored)
{
    engine::LoopSequencer empty(100, 1);
    // No track was added, so index 3 does not exist and the note must leave the loop exactly
    // silent.
    empty.note(3, 0, 60);
    Wave loop = empty.render();
    EXPECT_EQ(loop.size(), empty.loopSamples());
    EXPECT_EQ(peak(loop), 0.0f);
    std::vector<std::int16_t> pcm = empty.renderPcm();
    EXPECT_TRUE(std::all_of(pcm.begin(), pcm.end(), [](std::int16_t s) { return s == 0; }));
}

} // namespace
