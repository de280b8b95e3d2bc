#pragma once
// A mono 16-bit track held in a quarter of its size, for music loops that play for minutes and are
// decoded as they play (AdpcmStream reads one in pieces). The coding is IMA ADPCM: four bits a
// sample, each a step up or down from the one before, the step growing on loud changes and shrinking
// on quiet ones. The track is cut into blocks of kBlockSamples; each block starts from its first
// sample as it was and from the coder's step, so a block decodes on its own. Silence stays exactly
// silent, and no sample ever wraps around full scale.
//
//     auto track = engine::AdpcmTrack::encode(loop.renderPcm());
//     std::vector<std::int16_t> again = track.decode(); // within a few hundredths of full scale

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class AdpcmTrack {
public:
    static constexpr std::size_t kBlockSamples = 2048;
    using Block = std::array<std::int16_t, kBlockSamples>;

    [[nodiscard]] static AdpcmTrack encode(std::span<const std::int16_t> samples);

    [[nodiscard]] std::size_t sampleCount() const { return samples_; }
    [[nodiscard]] std::size_t blockCount() const { return (samples_ + kBlockSamples - 1) / kBlockSamples; }
    // The bytes the coded samples take.
    [[nodiscard]] std::size_t bytes() const { return coded_.size(); }
    // Decodes block `index` (below blockCount()) into `out`; returns its number of samples, which is
    // kBlockSamples but for the last block.
    std::size_t decodeBlock(std::size_t index, Block& out) const;
    [[nodiscard]] std::vector<std::int16_t> decode() const;

private:
    std::vector<std::uint8_t> coded_;
    std::size_t samples_ = 0;
};

} // namespace engine
