/*
 * Plays one main clip and overlapping one-shots, keeping for each an end time in game time and a
 * voice id from the audio output, where 0 means no voice. Both play calls record the name and tell
 * the listener before they look the clip up, so a name the library lacks is recorded too, then
 * logged. Stopping or destroying the component silences the main voice and the one-shots alike.
 */
#include "engine/ui/AudioSource.h"

#include "engine/AudioLibrary.h"
#include "engine/Runtime.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {
// playedClips() is a record for tests and the driver; a long session keeps only the recent part.
constexpr std::size_t kMaxRemembered = 1024;
}

void AudioSource::fields(FieldVisitor& v)
{
    v.field("clip", clip);
    v.field("loop", loop);
    v.field("playOnAwake", playOnAwake);
    v.field("volume", volume);
}

void AudioSource::awake()
{
    if (playOnAwake && !clip.empty())
        play();
}

void AudioSource::remember(std::string_view clipName)
{
    // With 1024 names held, the oldest 512 are dropped in one go before the new one is added, so
    // positions in playedClips() shift.
    if (played_.size() >= kMaxRemembered)
        played_.erase(played_.begin(), played_.begin() + kMaxRemembered / 2);
    played_.emplace_back(clipName);
    if (AudioPlayListener* listener = runtime().service<AudioPlayListener>())
        listener->clipPlayed(*this, clipName);
}

void AudioSource::stopVoice(AudioOutput::VoiceId voice)
{
    if (voice == 0)
        return;
    if (AudioOutput* output = runtime().audioOutput())
        output->stop(voice);
}

void AudioSource::play()
{
    stopVoice(voice_);
    voice_ = 0;
    endsAt_ = -1;
    remember(clip);
    const AudioClip* sound = runtime().audio().get(clip);
    if (!sound) {
        runtime().log().warning("AudioSource on '" + element().path() + "': no audio clip named '" + clip + "'");
        return;
    }
    // A clip of length 2 started at time 10 ends at 12; a loop never reaches its end, so
    // isPlaying() holds until stop() or another play().
    endsAt_ = loop ? std::numeric_limits<double>::infinity() : runtime().clock().time + sound->duration();
    if (AudioOutput* output = runtime().audioOutput())
        voice_ = output->play(*sound, loop, volume);
}

void AudioSource::stop()
{
    stopVoice(voice_);
    voice_ = 0;
    endsAt_ = -1;
    for (const OneShot& shot : oneShots_)
        stopVoice(shot.voice);
    oneShots_.clear();
}

void AudioSource::forgetEndedOneShots()
{
    double now = runtime().clock().time;
    std::erase_if(oneShots_, [now](const OneShot& shot) { return shot.endsAt <= now; });
}

void AudioSource::playOneShot(std::string_view clipName)
{
    remember(clipName);
    const AudioClip* sound = runtime().audio().get(clipName);
    if (!sound) {
        runtime().log().warning("AudioSource on '" + element().path() + "': no audio clip named '"
            + std::string(clipName) + "'");
        return;
    }
    forgetEndedOneShots();
    AudioOutput::VoiceId voice = 0;
    if (AudioOutput* output = runtime().audioOutput())
        voice = output->play(*sound, false, volume);
    // Stored even with voice 0, which stopVoice() skips; ended entries are dropped when a later
    // one-shot starts.
    oneShots_.push_back({voice, runtime().clock().time + sound->duration()});
}

bool AudioSource::isPlaying() const
{
    // The source's own clip only: one-shots overlap it and are not counted.
    return endsAt_ >= 0 && runtime().clock().time < endsAt_;
}

void AudioSource::onDestroy() { stop(); }

} // namespace engine
