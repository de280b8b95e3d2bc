#pragma once
// Plays audio clips from the audio library through the runtime's audio output (silent when headless).
// Whether a sound is playing follows the clip's duration in game time, so it reads the same with or
// without an audio device.

#include "engine/AudioOutput.h"
#include "engine/Component.h"

#include <string>
#include <vector>

namespace engine {

class AudioSource;

// Told of every clip an audio source starts, when the runtime provides one (runtime.provide): the
// automation driver's record of what sounded.
class AudioPlayListener {
public:
    virtual ~AudioPlayListener() = default;
    virtual void clipPlayed(const AudioSource& source, std::string_view clip) = 0;
};

class AudioSource final : public Component {
    PILLOWICK_COMPONENT(AudioSource)
public:
    std::string clip;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1;

    void play();                               // restarts `clip` from its beginning
    void stop();
    void playOneShot(std::string_view clipName); // overlaps whatever is playing
    [[nodiscard]] bool isPlaying() const;
    // Every clip started so far, in order (tests and the driver check what sounded).
    [[nodiscard]] const std::vector<std::string>& playedClips() const { return played_; }

    void fields(FieldVisitor& v) override;
    void awake() override;
    void onDestroy() override;

private:
    AudioOutput::VoiceId voice_ = 0;
    double endsAt_ = -1; // game time; < 0 not playing; loop: infinite
    std::vector<std::string> played_;
    struct OneShot {
        AudioOutput::VoiceId voice = 0;
        double endsAt = 0;
    };
    void stopVoice(AudioOutput::VoiceId voice);
    void forgetEndedOneShots();
    void remember(std::string_view clipName);
    std::vector<OneShot> oneShots_;
};

} // namespace engine
