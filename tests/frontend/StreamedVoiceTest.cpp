// What the mixer sends for a playing compressed track is the track decoded: pieces straight into a
// device of the tracks' own format, converted for one of another (both channels of a stereo device
// carry it), silence once a track that does not loop has ended.

#include "engine/audio/AdpcmTrack.h"
#include "engine/audio/Synth.h"
#include "frontend/StreamedVoice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Samples = std::vector<std::int16_t>;

// Everything the voice gives in pieces of `pieceBytes`, `total` bytes in all.
std::vector<Uint8> drain(frontend::StreamedVoice& voice, std::size_t total, int pieceBytes)
{
    std::vector<Uint8> out(total);
    for (std::size_t at = 0; at < total; at += static_cast<std::size_t>(pieceBytes))
        voice.fill(out.data() + at, static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(pieceBytes), total - at)));
    return out;
}

Samples asSamples(const std::vector<Uint8>& bytes)
{
    Samples samples(bytes.size() / sizeof(std::int16_t));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
    return samples;
}

TEST(StreamedVoice, GivesTheTrackDecodedInTheDevicesFormat)
{
    auto track = std::make_shared<const engine::AdpcmTrack>(engine::AdpcmTrack::encode(
        engine::synth::toPcm(engine::synth::tone(330, 0.25f, engine::synth::Waveform::Saw, {}, 0.7f))));
    const Samples whole = track->decode();

    frontend::StreamedVoice mono(track, engine::StreamEnd::Stops, {});
    Samples given = asSamples(drain(mono, (whole.size() + 500) * sizeof(std::int16_t), 2 * 1000 + 2));
    Samples expected = whole;
    expected.resize(whole.size() + 500, 0);
    EXPECT_EQ(given, expected) << "the track, then silence";

    frontend::StreamedVoice stereo(track, engine::StreamEnd::Loops, {44100, AUDIO_S16SYS, 2});
    ASSERT_TRUE(stereo.ready());
    Samples frames = asSamples(drain(stereo, 2 * whole.size() * 2 * sizeof(std::int16_t), 4096));
    ASSERT_EQ(frames.size(), 4 * whole.size());
    int largest = 0;
    for (std::size_t i = 0; i < 2 * whole.size(); ++i) {
        std::int16_t sample = whole[i % whole.size()]; // looping: twice through
        largest = std::max({largest, std::abs(frames[2 * i] - sample), std::abs(frames[2 * i + 1] - sample)});
    }
    EXPECT_LE(largest, 1) << "SDL's conversion goes through floats";
}

} // namespace
