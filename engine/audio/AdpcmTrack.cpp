/*
 * Codes 16-bit samples as four-bit steps and back. Encoder and decoder both move their state
 * through Coder::apply, so any change there alters the two alike and makes bytes coded earlier
 * decode differently. Each full block takes the same number of bytes, which lets decodeBlock find
 * one by multiplication alone.
 */
#include "engine/audio/AdpcmTrack.h"

#include <algorithm>

namespace engine {

namespace {

constexpr std::array<std::int16_t, 89> kSteps = {
    7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80, 88, 97, 107,
    118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598, 658, 724, 796, 876, 963,
    1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894,
    6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794,
    32767};
// Indexed by the low three bits of a nibble: small moves lower the step index by one, large ones
// raise it by up to eight.
constexpr std::array<int, 8> kStepChanges = {-1, -1, -1, -1, 2, 4, 6, 8};

// A block: its first sample (little-endian), the step index, a spare byte, then a nibble for each
// further sample, the earlier one in the low half of each byte.
constexpr std::size_t kHeaderBytes = 4;
// 4 + 1024 = 1028 bytes. The first sample sits in the header, so 2047 nibbles follow and the last
// high half is left over.
constexpr std::size_t kFullBlockBytes = kHeaderBytes + AdpcmTrack::kBlockSamples / 2;

// The coder's state, which the encoder keeps exactly as the decoder will, so errors never add up.
struct Coder {
    int predicted = 0;
    int stepIndex = 0;

    // Takes one nibble: the next sample.
    std::int16_t apply(int nibble)
    {
        int step = kSteps[static_cast<std::size_t>(stepIndex)];
        // An eighth of the step is added whatever the bits say, which puts the result in the
        // middle of the range the nibble covers.
        int delta = step >> 3;
        if (nibble & 4)
            delta += step;
        if (nibble & 2)
            delta += step >> 1;
        if (nibble & 1)
            delta += step >> 2;
        // Bit 8 is the sign. The clamp holds a step past full scale at the limit instead of
        // letting it wrap.
        predicted = std::clamp(predicted + ((nibble & 8) ? -delta : delta), -32768, 32767);
        stepIndex = std::clamp(stepIndex + kStepChanges[static_cast<std::size_t>(nibble & 7)], 0,
                               static_cast<int>(kSteps.size()) - 1);
        return static_cast<std::int16_t>(predicted);
    }

    // The nibble that comes closest to `sample`, taken.
    int encode(int sample)
    {
        int step = kSteps[static_cast<std::size_t>(stepIndex)];
        int difference = sample - predicted;
        int nibble = difference < 0 ? 8 : 0;
        difference = std::abs(difference);
        // Each further bit stands for half the step of the one before.
        if (difference >= step) {
            nibble |= 4;
            difference -= step;
        }
        if (difference >= step >> 1) {
            nibble |= 2;
            difference -= step >> 1;
        }
        if (difference >= step >> 2)
            nibble |= 1;
        // Moves the state by the coded step, not by the true sample, since the coded step is all
        // the decoder will see.
        apply(nibble);
        return nibble;
    }
};

} // namespace

AdpcmTrack AdpcmTrack::encode(std::span<const std::int16_t> samples)
{
    AdpcmTrack track;
    track.samples_ = samples.size();
    track.coded_.reserve(track.blockCount() * kFullBlockBytes);
    // Lives across blocks: the prediction is reset at each block's start, but the step index
    // carries on, so the step stays fitted to the loudness.
    Coder coder;
    for (std::size_t start = 0; start < samples.size(); start += kBlockSamples) {
        std::size_t count = std::min(kBlockSamples, samples.size() - start);
        std::int16_t first = samples[start];
        coder.predicted = first;
        auto firstBits = static_cast<std::uint16_t>(first);
        track.coded_.push_back(static_cast<std::uint8_t>(firstBits & 0xff));
        track.coded_.push_back(static_cast<std::uint8_t>(firstBits >> 8));
        track.coded_.push_back(static_cast<std::uint8_t>(coder.stepIndex));
        track.coded_.push_back(0);
        for (std::size_t i = 1; i < count; i += 2) {
            int low = coder.encode(samples[start + i]);
            // With an even count the last byte has no second sample. Its high half is zero and is
            // not applied to the coder.
            int high = i + 1 < count ? coder.encode(samples[start + i + 1]) : 0;
            track.coded_.push_back(static_cast<std::uint8_t>(low | (high << 4)));
        }
    }
    return track;
}

// An index past the end returns 0 and leaves `out` untouched. For a short last block only the
// first samples are written: 5000 samples make three blocks, the last with 5000 - 4096 = 904.
std::size_t AdpcmTrack::decodeBlock(std::size_t index, Block& out) const
{
    if (index >= blockCount())
        return 0;
    std::size_t count = std::min(kBlockSamples, samples_ - index * kBlockSamples);
    const std::uint8_t* block = coded_.data() + index * kFullBlockBytes;
    Coder coder;
    coder.predicted = static_cast<std::int16_t>(static_cast<std::uint16_t>(block[0] | (block[1] << 8)));
    // The byte could hold up to 255, so it is capped at 88, the last index of kSteps.
    coder.stepIndex = std::min<int>(block[2], static_cast<int>(kSteps.size()) - 1);
    out[0] = static_cast<std::int16_t>(coder.predicted);
    const std::uint8_t* nibbles = block + kHeaderBytes;
    for (std::size_t i = 1; i < count; i += 2) {
        std::uint8_t pair = *nibbles++;
        out[i] = coder.apply(pair & 0x0f);
        // Skips the padding half, which would otherwise write past the end of a full block.
        if (i + 1 < count)
            out[i + 1] = coder.apply(pair >> 4);
    }
    return count;
}

std::vector<std::int16_t> AdpcmTrack::decode() const
{
    std::vector<std::int16_t> samples(samples_);
    Block block;
    for (std::size_t index = 0; index < blockCount(); ++index) {
        std::size_t count = decodeBlock(index, block);
        std::copy_n(block.begin(), count, samples.begin() + static_cast<std::ptrdiff_t>(index * kBlockSamples));
    }
    return samples;
}

} // namespace engine
