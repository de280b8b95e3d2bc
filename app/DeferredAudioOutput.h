#pragma once
// The runtime's audio output for a windowed run. The runtime takes its output when it is made, but
// the sound device is opened only once the window shows its first frame (opening it, a sound
// server's connection, is no part of that frame), and a run without a display fails before touching
// the sound system. What plays before a real output is attached waits here and starts on it the
// moment it comes: a voice stopped meanwhile never sounds, a volume set meanwhile is the one it
// starts at, and the id handed out for it goes on naming it.

#include "engine/AudioOutput.h"

#include <cstddef>
#include <map>
#include <memory>

namespace app {

class DeferredAudioOutput final : public engine::AudioOutput {
public:
    void attach(std::unique_ptr<engine::AudioOutput> output);

    VoiceId play(const engine::AudioClip& clip, bool loop, float volume) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    [[nodiscard]] std::size_t heldBytes() const override { return output_ ? output_->heldBytes() : 0; }
    [[nodiscard]] bool plays(const engine::AudioClip& clip) const override;

private:
    struct Waiting {
        const engine::AudioClip* clip;
        bool loop;
        float volume;
    };
    // Ids handed out before the output came: above any the output gives, so the two never meet.
    static constexpr VoiceId kFirstWaitingId = VoiceId{1} << 62;

    // The output's id for a voice: the same, or what a voice that waited became.
    [[nodiscard]] VoiceId outputId(VoiceId voice) const;

    std::unique_ptr<engine::AudioOutput> output_;
    std::map<VoiceId, Waiting> waiting_;
    std::map<VoiceId, VoiceId> started_; // a waited voice's id -> the output's id for it
    VoiceId nextWaitingId_ = kFirstWaitingId;
};

} // namespace app
