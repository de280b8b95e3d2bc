#pragma once
// Where audio sources send their sound: the frontend's mixer, or nothing when headless.

#include <cstdint>
#include <string_view>

namespace engine {

struct AudioClip;

class AudioOutput {
public:
    using VoiceId = std::uint64_t;
    virtual ~AudioOutput() = default;
    virtual VoiceId play(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
};

} // namespace engine
