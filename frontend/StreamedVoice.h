#pragma once
// One playing compressed track, turned into the audio device's sound a piece at a time as the mixer
// asks for it: decoded block by block, and converted when the device does not take the tracks'
// mono 16-bit 44.1 kHz. It holds a block of samples and a piece being converted, never the whole
// track decoded. Past the end of a track that does not loop it gives silence.

#include "engine/audio/AdpcmStream.h"
#include "frontend/SdlHandles.h"

#include <array>
#include <cstdint>
#include <memory>

namespace frontend {

struct DeviceFormat {
    int frequency = 44100;
    Uint16 format = AUDIO_S16SYS;
    int channels = 1;
};

class StreamedVoice {
public:
    StreamedVoice(std::shared_ptr<const engine::AdpcmTrack> track, engine::StreamEnd end, DeviceFormat device);

    // Writes `bytes` of sound in the device's format to `out`.
    void fill(Uint8* out, int bytes);
    [[nodiscard]] const engine::AdpcmTrack* track() const { return stream_.track().get(); }
    // Whether the voice could be made (a conversion SDL cannot do leaves it without one).
    [[nodiscard]] bool ready() const { return ready_; }

private:
    engine::AdpcmStream stream_;
    AudioStreamHandle converter_; // null when the device takes the track's format as it is
    Uint8 silence_ = 0;
    bool ready_ = true;
    bool flushed_ = false;
    std::array<std::int16_t, 1024> piece_{};
};

} // namespace frontend
