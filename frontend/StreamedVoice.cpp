/*
 * Gives the mixer a track's samples along one of three paths, which the constructor settles once
 * and fill reads from ready_ and converter_. Not ready means silence, no converter means decoding
 * straight into the mixer's buffer, and otherwise pieces pass through an SDL audio stream first.
 * Bytes a path leaves unwritten become silence.
 */
#include "frontend/StreamedVoice.h"

#include "engine/AudioLibrary.h"

#include <cstring>
#include <span>
#include <utility>

namespace frontend {

// Unsigned 8-bit samples rest at their midpoint 0x80, while signed formats rest at 0.
StreamedVoice::StreamedVoice(std::shared_ptr<const engine::AdpcmTrack> track, engine::StreamEnd end,
                             DeviceFormat device)
    : stream_(std::move(track), end)
    , silence_(device.format == AUDIO_U8 ? 0x80 : 0)
{
    if (device.format == AUDIO_S16SYS && device.channels == 1 && device.frequency == engine::AudioClip::kSampleRate)
        return;
    converter_.reset(SDL_NewAudioStream(AUDIO_S16SYS, 1, engine::AudioClip::kSampleRate, device.format,
                                        static_cast<Uint8>(device.channels), device.frequency));
    ready_ = converter_ != nullptr;
}

void StreamedVoice::fill(Uint8* out, int bytes)
{
    auto wanted = static_cast<std::size_t>(bytes);
    std::size_t written = 0;
    if (!ready_) {
        // Nothing to give: silence.
    } else if (!converter_) {
        // Device samples are the track's: decode straight into the mixer's buffer.
        std::span<std::int16_t> samples(reinterpret_cast<std::int16_t*>(out), wanted / sizeof(std::int16_t));
        written = stream_.read(samples) * sizeof(std::int16_t);
    } else {
        while (SDL_AudioStreamAvailable(converter_.get()) < bytes && !stream_.ended()) {
            std::size_t count = stream_.read(piece_);
            SDL_AudioStreamPut(converter_.get(), piece_.data(), static_cast<int>(count * sizeof(std::int16_t)));
        }
        // Flushing once is enough: after the track ends nothing more is put in, and later calls
        // only drain what the converter still holds.
        if (stream_.ended() && !flushed_) {
            SDL_AudioStreamFlush(converter_.get()); // the converter's last samples, held for the next piece
            flushed_ = true;
        }
        int got = SDL_AudioStreamGet(converter_.get(), out, bytes);
        written = got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    if (written < wanted)
        std::memset(out + written, silence_, wanted - written);
}

} // namespace frontend
