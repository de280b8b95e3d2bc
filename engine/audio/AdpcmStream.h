#pragma once
// Reads a compressed track in pieces of any size, as an audio device asks for sound: one block is
// decoded at a time, so playing a track holds its coded bytes and one block of samples, never the
// whole track. A looping stream runs from the track's end straight into its start; one that does
// not loop ends with the track. The pieces joined are the track's samples as decode() gives them.

#include "engine/audio/AdpcmTrack.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace engine {

enum class StreamEnd { Stops, Loops };

class AdpcmStream {
public:
    // The stream shares the track, which stays while it plays even if its library lets it go.
    AdpcmStream(std::shared_ptr<const AdpcmTrack> track, StreamEnd end);

    // Fills `out` with the next samples; returns how many it wrote, fewer than asked only once a
    // stream that does not loop has ended.
    std::size_t read(std::span<std::int16_t> out);
    [[nodiscard]] bool ended() const;
    [[nodiscard]] const std::shared_ptr<const AdpcmTrack>& track() const { return track_; }

private:
    std::shared_ptr<const AdpcmTrack> track_;
    StreamEnd end_;
    AdpcmTrack::Block block_{};
    std::size_t nextBlock_ = 0;   // the block to decode when this one is used up
    std::size_t blockSamples_ = 0; // samples decoded into block_
    std::size_t position_ = 0;    // the next of them to hand out
};

} // namespace engine
