// Sounds asked for before the sound device is open are not lost: they start on it when it comes, as
// they stand then (stopped ones not at all, at the volume last set), and their ids go on naming them.

#include "app/DeferredAudioOutput.h"

#include "engine/AudioLibrary.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Voice {
    std::string clip;
    bool loop = false;
    float volume = 0;
    bool stopped = false;
};

// An output that records what it was asked; it hands out ids 1, 2, 3...
class RecordingOutput final : public engine::AudioOutput {
public:
    explicit RecordingOutput(std::map<VoiceId, Voice>* voices) : voices_(voices) { }
    VoiceId play(const engine::AudioClip& clip, bool loop, float volume) override
    {
        VoiceId id = voices_->size() + 1;
        (*voices_)[id] = Voice{clip.name, loop, volume, false};
        return id;
    }
    void stop(VoiceId voice) override { voices_->at(voice).stopped = true; }
    void setVolume(VoiceId voice, float volume) override { voices_->at(voice).volume = volume; }
    [[nodiscard]] bool plays(const engine::AudioClip& clip) const override
    {
        for (const auto& [id, voice] : *voices_) {
            if (voice.clip == clip.name && !voice.stopped)
                return true;
        }
        return false;
    }

private:
    std::map<VoiceId, Voice>* voices_;
};

engine::AudioClip clip(const std::string& name)
{
    engine::AudioClip made;
    made.name = name;
    made.samples.assign(100, 0);
    return made;
}

TEST(DeferredAudioOutput, WhatPlayedBeforeTheDeviceOpenedStartsOnItAsItStandsThen)
{
    engine::AudioClip music = clip("music/wheel");
    engine::AudioClip tap = clip("sfx/tap");
    engine::AudioClip gone = clip("sfx/gone");
    app::DeferredAudioOutput output;
    auto musicVoice = output.play(music, true, 0.8f);
    auto tapVoice = output.play(tap, false, 1.0f);
    auto goneVoice = output.play(gone, false, 1.0f);
    EXPECT_NE(musicVoice, 0u) << "a voice, not the id of no voice";
    EXPECT_NE(musicVoice, tapVoice);
    output.setVolume(musicVoice, 0.5f);
    output.stop(goneVoice);
    EXPECT_TRUE(output.plays(music)) << "its samples are kept for the voice that waits";
    EXPECT_FALSE(output.plays(gone));

    std::map<engine::AudioOutput::VoiceId, Voice> voices;
    output.attach(std::make_unique<RecordingOutput>(&voices));
    ASSERT_EQ(voices.size(), 2u) << "the stopped one never sounds";
    EXPECT_EQ(voices[1].clip, "music/wheel");
    EXPECT_TRUE(voices[1].loop);
    EXPECT_FLOAT_EQ(voices[1].volume, 0.5f);
    EXPECT_EQ(voices[2].clip, "sfx/tap");
    EXPECT_FALSE(voices[2].loop);

    // The ids handed out before go on naming the voices; later ones are the device's own.
    output.setVolume(musicVoice, 0.25f);
    EXPECT_FLOAT_EQ(voices[1].volume, 0.25f);
    output.stop(musicVoice);
    EXPECT_TRUE(voices[1].stopped);
    EXPECT_FALSE(output.plays(music));
    auto later = output.play(tap, false, 1.0f);
    EXPECT_EQ(later, 3u);
    output.stop(later);
    EXPECT_TRUE(voices[3].stopped);
}

TEST(DeferredAudioOutput, WithoutADeviceWhatWaitedIsDropped)
{
    engine::AudioClip music = clip("music/wheel");
    app::DeferredAudioOutput output;
    auto voice = output.play(music, true, 1.0f);
    output.attach(nullptr);
    EXPECT_FALSE(output.plays(music));
    output.stop(voice); // no device: nothing to stop, and no failure
    output.setVolume(voice, 0.5f);
    EXPECT_EQ(output.heldBytes(), 0u);
}

} // namespace
