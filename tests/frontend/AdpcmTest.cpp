// Compressed tracks come back close to what went in (silence exactly), of any length, at full scale
// without wrapping; and a stream read in pieces of any size gives the samples decoding whole gives,
// running from the end of a loop into its start.

#include "engine/audio/AdpcmStream.h"
#include "engine/audio/AdpcmTrack.h"
#include "engine/audio/LoopSequencer.h"
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::AdpcmStream;
using engine::AdpcmTrack;
using Samples = std::vector<std::int16_t>;

// A loop with the voices the game's music has: bass, chords, a bell lead and drums.
Samples musicLoop()
{
    using engine::synth::Waveform;
    engine::LoopSequencer song(120, 2);
    int bass = song.addTrack({Waveform::Triangle, {0.005f, 0.1f, 0.6f, 0.05f}, 0.5f});
    int chords = song.addTrack({Waveform::Square, {0.01f, 0.2f, 0.5f, 0.1f}, 0.15f});
    int bell = song.addTrack({Waveform::Sine, {}, 0.3f, true});
    for (int step = 0; step < song.totalSteps(); step += 4) {
        song.note(bass, step, 36 + (step / 16) % 2 * 5, 3);
        song.note(chords, step, 60 + step % 7, 2);
        song.note(chords, step + 2, 64 + step % 5, 2);
        song.note(bell, step + 1, 84 + step % 12);
    }
    song.drumPattern(engine::Drum::Kick, "x...x...x...x...");
    song.drumPattern(engine::Drum::Snare, "....x.......x...");
    song.drumPattern(engine::Drum::HiHat, "x.x.x.x.x.x.x.xo");
    return song.renderPcm();
}

// Signal to error power, in decibels.
double signalToError(const Samples& original, const Samples& decoded)
{
    double signal = 0;
    double error = 0;
    for (std::size_t i = 0; i < original.size(); ++i) {
        signal += double(original[i]) * original[i];
        double difference = double(original[i]) - decoded[i];
        error += difference * difference;
    }
    return error == 0 ? INFINITY : 10 * std::log10(signal / error);
}

TEST(AdpcmTrack, DecodesCloseToWhatWentInAtAQuarterOfTheSize)
{
    constexpr double kExact = INFINITY;
    Samples fullScaleSquare(6000);
    for (std::size_t i = 0; i < fullScaleSquare.size(); ++i)
        fullScaleSquare[i] = (i / 50) % 2 ? -32768 : 32767;
    Samples tone = engine::synth::toPcm(engine::synth::tone(440, 0.3f, engine::synth::Waveform::Sine, {}, 0.8f));
    struct Case {
        std::string what;
        Samples samples;
        double leastSignalToError; // dB
    } cases[] = {
        // Harsher than the game's loops (square chords, loud hi-hats), which come back at 30 dB or more.
        {"music loop", musicLoop(), 22},
        {"tone", tone, 30},
        {"tone, odd length", Samples(tone.begin(), tone.begin() + 2 * AdpcmTrack::kBlockSamples + 1), 30},
        {"three samples", Samples{1000, 1010, 990}, 30},
        // Each jump across the whole range takes the step ten samples to reach.
        {"full-scale square", fullScaleSquare, 5},
        {"full-scale constant", Samples(3001, 32767), kExact},
        {"silence", Samples(5000, 0), kExact},
        {"one sample", Samples{-1234}, kExact},
        {"nothing", Samples{}, kExact},
    };
    for (const Case& c : cases) {
        AdpcmTrack track = AdpcmTrack::encode(c.samples);
        Samples decoded = track.decode();
        ASSERT_EQ(decoded.size(), c.samples.size()) << c.what;
        EXPECT_EQ(track.sampleCount(), c.samples.size()) << c.what;
        EXPECT_LE(track.bytes(), c.samples.size() / 2 + 4 * track.blockCount()) << c.what;
        if (c.leastSignalToError == kExact)
            EXPECT_EQ(decoded, c.samples) << c.what << " comes back exactly";
        else
            EXPECT_GE(signalToError(c.samples, decoded), c.leastSignalToError) << c.what;
    }
    // Full scale never wraps: once the step has grown, every half of the square keeps its sign.
    Samples decoded = AdpcmTrack::encode(fullScaleSquare).decode();
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        if (i % 50 >= 12) {
            ASSERT_EQ(decoded[i] > 0, fullScaleSquare[i] > 0) << "sample " << i;
        }
    }
}

TEST(AdpcmStream, PiecesOfAnySizeJoinIntoTheWholeDecodeAndLoopsRunOn)
{
    Samples loop = musicLoop();
    loop.resize(3 * AdpcmTrack::kBlockSamples + 777);
    auto track = std::make_shared<const AdpcmTrack>(AdpcmTrack::encode(loop));
    const Samples whole = track->decode();

    for (std::size_t piece : {1u, 7u, 1024u, 5000u}) {
        AdpcmStream stream(track, engine::StreamEnd::Stops);
        Samples joined;
        Samples buffer(piece);
        while (!stream.ended()) {
            std::size_t count = stream.read(buffer);
            joined.insert(joined.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
        }
        EXPECT_EQ(joined, whole) << "pieces of " << piece;
        EXPECT_EQ(stream.read(buffer), 0u) << "an ended stream gives nothing";
    }

    AdpcmStream looping(track, engine::StreamEnd::Loops);
    Samples twice(2 * whole.size() + 3);
    for (std::size_t at = 0; at < twice.size(); at += 999) {
        std::size_t count = std::min<std::size_t>(999, twice.size() - at);
        ASSERT_EQ(looping.read(std::span(twice).subspan(at, count)), count);
    }
    Samples expected = whole;
    expected.insert(expected.end(), whole.begin(), whole.end());
    expected.insert(expected.end(), whole.begin(), whole.begin() + 3);
    EXPECT_EQ(twice, expected);
    EXPECT_FALSE(looping.ended());

    AdpcmStream empty(std::make_shared<const AdpcmTrack>(AdpcmTrack::encode({})), engine::StreamEnd::Loops);
    Samples buffer(10);
    EXPECT_EQ(empty.read(buffer), 0u) << "an empty track loops into nothing, without spinning";
}

} // namespace
