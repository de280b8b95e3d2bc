#pragma once
// Audio output on SDL_mixer, opened mono as the clips are. A raw clip plays from its own samples when
// the device takes their format, and is converted once and kept by name when it does not. A
// compressed clip (a music loop) is decoded as it plays: its channel plays a short looping silence
// whose every piece a StreamedVoice overwrites with the track's next samples, so the channel's
// volume, stop and loop work as for any clip. Every play takes a free channel. Without an audio device (a server, CI) it stays silent after one
// warning, and the game runs the same: sources time their sounds by clip length, not by the mixer.

#include "engine/AudioOutput.h"
#include "frontend/SdlHandles.h"
#include "frontend/StreamedVoice.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
class Log;
}

namespace frontend {

class MixerAudioOutput final : public engine::AudioOutput {
public:
    static constexpr int kChannels = 64;

    // `log` may be null.
    explicit MixerAudioOutput(engine::Log* log);
    ~MixerAudioOutput() override;
    MixerAudioOutput(const MixerAudioOutput&) = delete;
    MixerAudioOutput& operator=(const MixerAudioOutput&) = delete;

    [[nodiscard]] bool silent() const { return !open_; }

    VoiceId play(const engine::AudioClip& clip, bool loop, float volume) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    [[nodiscard]] std::size_t heldBytes() const override;
    [[nodiscard]] bool plays(const engine::AudioClip& clip) const override;

private:
    struct Converted {
        std::vector<Uint8> bytes; // the chunk plays from these when the clip had to be converted
        ChunkHandle chunk;
        const std::int16_t* source = nullptr; // the clip samples it was made from
        std::size_t sourceSamples = 0;
    };
    Mix_Chunk* chunkFor(const engine::AudioClip& clip);
    // The channel the compressed clip starts on, or -1.
    int startStream(const engine::AudioClip& clip, bool loop);
    static void SDLCALL fillStream(int channel, void* stream, int bytes, void* output);
    // Lets go of the stream of a channel that no longer plays it.
    void releaseStream(int channel);
    void releaseEndedStreams();
    [[nodiscard]] int channelOf(VoiceId voice) const;

    const MixerLibrary* mix_ = nullptr; // loaded as the output opens
    SdlSubsystems subsystems_;
    bool open_ = false;
    int frequency_ = 0;
    Uint16 format_ = 0;
    int deviceChannels_ = 0;
    VoiceId nextVoice_ = 1;
    std::vector<VoiceId> channelVoices_; // which voice each mixer channel plays
    std::map<std::string, Converted> chunks_;
    std::vector<Uint8> silence_; // what a streaming channel plays, overwritten piece by piece
    ChunkHandle silentChunk_;
    // The stream of each channel playing a compressed clip. Only this thread changes them, under
    // the lock, which the mixer's thread holds while it reads one.
    std::vector<std::unique_ptr<StreamedVoice>> streams_;
    std::mutex streamsLock_;
};

} // namespace frontend
