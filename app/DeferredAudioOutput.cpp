#include "app/DeferredAudioOutput.h"

namespace app {

void DeferredAudioOutput::attach(std::unique_ptr<engine::AudioOutput> output)
{
    output_ = std::move(output);
    if (!output_) {
        waiting_.clear(); // no sound device: the game runs silent, as every later sound does
        return;
    }
    // In the order they were asked for.
    for (const auto& [id, voice] : waiting_)
        started_[id] = output_->play(*voice.clip, voice.loop, voice.volume);
    waiting_.clear();
}

engine::AudioOutput::VoiceId DeferredAudioOutput::play(const engine::AudioClip& clip, bool loop, float volume)
{
    if (output_)
        return output_->play(clip, loop, volume);
    VoiceId id = nextWaitingId_++;
    waiting_.emplace(id, Waiting{&clip, loop, volume});
    return id;
}

void DeferredAudioOutput::stop(VoiceId voice)
{
    if (waiting_.erase(voice) > 0 || !output_)
        return;
    output_->stop(outputId(voice));
}

void DeferredAudioOutput::setVolume(VoiceId voice, float volume)
{
    if (auto it = waiting_.find(voice); it != waiting_.end()) {
        it->second.volume = volume;
        return;
    }
    if (output_)
        output_->setVolume(outputId(voice), volume);
}

bool DeferredAudioOutput::plays(const engine::AudioClip& clip) const
{
    // A waiting voice will read the clip's samples: they must stay.
    for (const auto& [id, voice] : waiting_) {
        if (voice.clip == &clip)
            return true;
    }
    return output_ && output_->plays(clip);
}

engine::AudioOutput::VoiceId DeferredAudioOutput::outputId(VoiceId voice) const
{
    auto it = started_.find(voice);
    return it == started_.end() ? voice : it->second;
}

} // namespace app
