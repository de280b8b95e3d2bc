/*
 * Hands out a track's samples through a one-block buffer: read copies what is left of the block
 * and decodes the next when it runs dry. A fresh stream has an empty buffer, so the first read
 * decodes block 0.
 */
#include "engine/audio/AdpcmStream.h"

#include <algorithm>
#include <utility>

namespace engine {

AdpcmStream::AdpcmStream(std::shared_ptr<const AdpcmTrack> track, StreamEnd end)
    : track_(std::move(track))
    , end_(end)
{
}

// A looping stream ends only when it has no samples at all, which also keeps read from spinning on
// an empty track.
bool AdpcmStream::ended() const
{
    if (!track_ || track_->sampleCount() == 0)
        return true;
    return end_ == StreamEnd::Stops && position_ == blockSamples_ && nextBlock_ == track_->blockCount();
}

std::size_t AdpcmStream::read(std::span<std::int16_t> out)
{
    std::size_t written = 0;
    while (written < out.size() && !ended()) {
        if (position_ == blockSamples_) {
            if (nextBlock_ == track_->blockCount())
                nextBlock_ = 0; // looping: the end runs into the start
            blockSamples_ = track_->decodeBlock(nextBlock_++, block_);
            position_ = 0;
        }
        std::size_t count = std::min(out.size() - written, blockSamples_ - position_);
        std::copy_n(block_.begin() + static_cast<std::ptrdiff_t>(position_), count,
                    out.begin() + static_cast<std::ptrdiff_t>(written));
        position_ += count;
        written += count;
    }
    return written;
}

} // namespace engine
