#pragma once
// The runtime's audio output for a windowed run. The runtime takes its output when it is made, but
// the mixer is opened only once the window is up, so a run without a display fails before touching
// the sound system. Until a real output is attached, every sound is silent.

#include "engine/AudioOutput.h"

#include <memory>

namespace app {

class DeferredAudioOutput final : public engine::AudioOutput {
public:
    void attach(std::unique_ptr<engine::AudioOutput> output) { output_ = std::move(output); }

    VoiceId play(const engine::AudioClip& clip, bool loop, float volume) override
    {
        return output_ ? output_->play(clip, loop, volume) : 0;
    }
    void stop(VoiceId voice) override
    {
        if (output_)
            output_->stop(voice);
    }
    void setVolume(VoiceId voice, float volume) override
    {
        if (output_)
            output_->setVolume(voice, volume);
    }
    [[nodiscard]] std::size_t heldBytes() const override { return output_ ? output_->heldBytes() : 0; }
    [[nodiscard]] bool plays(const engine::AudioClip& clip) const override { return output_ && output_->plays(clip); }

private:
    std::unique_ptr<engine::AudioOutput> output_;
};

} // namespace app
