#pragma once
// Where audio sources send their sound: the frontend's mixer, or nothing when headless.

#include <cstddef>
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
    // The sound bytes the output holds on its side (converted clips), for the memory figures.
    [[nodiscard]] virtual std::size_t heldBytes() const { return 0; }
    // Whether some voice still plays from the clip's samples (they must then stay where they are).
    [[nodiscard]] virtual bool plays(const AudioClip& /*clip*/) const { return false; }
};

} // namespace engine
