/*
 * Plays clips on the mixer's channels and finds them again by voice number. play() sends a raw
 * clip through chunkFor(), which caches chunks by clip name, and a compressed one through
 * startStream(), which installs a decoder that fillStream() reads on the mixer's thread.
 * channelVoices_ ties a channel to the voice last started on it, and stop() and setVolume() go
 * through channelOf() to reach it. Chunks point into sample memory they do not own, so a channel
 * must be halted before that memory goes.
 */
#include "frontend/MixerAudioOutput.h"

#include "engine/AudioLibrary.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace frontend {

namespace {

// The mixer counts volume in whole steps up to MIX_MAX_VOLUME, 128: 0.5 becomes 64, and values
// outside 0 to 1 are clamped first.
int mixerVolume(float volume)
{
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// A streaming channel's silence is this long; the mixer asks for the stream in pieces of at most it.
constexpr std::size_t kSilenceBytes = 8192;

} // namespace

MixerAudioOutput::MixerAudioOutput(engine::Log* log)
{
    std::string problem;
    mix_ = MixerLibrary::load(&problem);
    if (!mix_)
        problem = "SDL_mixer: " + problem;
    else if (!subsystems_.start(SDL_INIT_AUDIO))
        problem = SDL_GetError();
    // Mono, as the clips are: each clip then plays from its own samples, with no converted copy.
    else if (mix_->OpenAudio(engine::AudioClip::kSampleRate, AUDIO_S16SYS, 1, 1024) != 0)
        problem = Mix_GetError();
    // The steps above run in order and stop at the first failure, so an empty text means that all
    // of them succeeded.
    if (!problem.empty()) {
        if (log)
            log->warning("No audio device (" + problem + "); the game runs silent.");
        return;
    }
    open_ = true;
    // The device may open with another rate, format or channel count than asked for. The values
    // read here are what chunkFor() and the streams convert to.
    mix_->QuerySpec(&frequency_, &format_, &deviceChannels_);
    mix_->AllocateChannels(kChannels);
    channelVoices_.assign(kChannels, 0);
    streams_.resize(kChannels);
    // Silence in unsigned 8-bit samples is the midpoint 0x80, not 0.
    silence_.assign(kSilenceBytes, format_ == AUDIO_U8 ? 0x80 : 0);
    // The chunk points at the buffer of silence_ without copying it, so the vector must not be
    // resized while the chunk exists.
    silentChunk_.reset(mix_->QuickLoad_RAW(silence_.data(), static_cast<Uint32>(silence_.size())));
}

MixerAudioOutput::~MixerAudioOutput()
{
    if (!open_)
        return;
    // Halting every channel comes first: after it the mixer reads no chunk and calls no
    // fillStream(), so streams and samples can be freed.
    mix_->HaltChannel(-1);
    streams_.clear();
    silentChunk_.reset();
    chunks_.clear(); // chunks go before the device closes
    mix_->CloseAudio();
}

Mix_Chunk* MixerAudioOutput::chunkFor(const engine::AudioClip& clip)
{
    // A name alone is not enough for a hit: the clip's sample address and count must also match
    // those the chunk was made from, or a new chunk replaces it.
    auto it = chunks_.find(clip.name);
    if (it != chunks_.end() && it->second.source == clip.samples.data() &&
        it->second.sourceSamples == clip.samples.size())
        return it->second.chunk.get();
    if (clip.samples.empty())
        return nullptr;
    SDL_AudioCVT conversion;
    if (SDL_BuildAudioCVT(&conversion, AUDIO_S16SYS, 1, engine::AudioClip::kSampleRate, format_,
                          static_cast<Uint8>(deviceChannels_), frequency_) < 0)
        return nullptr;
    Converted converted;
    auto sourceBytes = static_cast<int>(clip.samples.size() * sizeof(std::int16_t));
    if (conversion.needed) {
        // SDL converts in place and needs room for the largest intermediate result: 1,000 samples
        // are 2,000 bytes, and a len_mult of 2 makes the buffer 4,000.
        converted.bytes.resize(static_cast<std::size_t>(sourceBytes) *
                               static_cast<std::size_t>(std::max(conversion.len_mult, 1)));
        std::memcpy(converted.bytes.data(), clip.samples.data(), static_cast<std::size_t>(sourceBytes));
        conversion.len = sourceBytes;
        conversion.buf = converted.bytes.data();
        if (SDL_ConvertAudio(&conversion) != 0)
            return nullptr;
        // Cut to the converted length before the chunk is made, since the chunk takes both its
        // address and its length from this vector.
        converted.bytes.resize(static_cast<std::size_t>(conversion.len_cvt));
        converted.chunk.reset(mix_->QuickLoad_RAW(converted.bytes.data(), static_cast<Uint32>(converted.bytes.size())));
    } else {
        // The device plays the clip's format: the chunk plays from the clip's own samples, which the
        // library keeps (a clip made again gets new samples, and so a new chunk, above).
        auto* samples = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(clip.samples.data()));
        converted.chunk.reset(mix_->QuickLoad_RAW(samples, static_cast<Uint32>(sourceBytes)));
    }
    converted.source = clip.samples.data();
    converted.sourceSamples = clip.samples.size();
    if (!converted.chunk)
        return nullptr;
    if (it != chunks_.end()) {
        // The old chunk may still be playing on some channel.
        for (int channel = 0; channel < kChannels; ++channel) {
            if (mix_->GetChunk(channel) == it->second.chunk.get())
                mix_->HaltChannel(channel);
        }
    }
    auto& slot = chunks_[clip.name];
    // This frees the old chunk and its bytes, hence the halts above. Moving the vector keeps its
    // buffer where it is, so the new chunk still points at the right samples.
    slot = std::move(converted);
    return slot.chunk.get();
}

engine::AudioOutput::VoiceId MixerAudioOutput::play(const engine::AudioClip& clip, bool loop, float volume)
{
    // A number is given out even when nothing plays. It then matches no channel, and stop() and
    // setVolume() do nothing with it.
    VoiceId voice = nextVoice_++;
    if (!open_)
        return voice;
    // Otherwise a raw clip could start on a channel that still holds an ended stream, and plays()
    // would take the old track for playing.
    releaseEndedStreams();
    int channel = -1;
    if (clip.compressed) {
        channel = startStream(clip, loop);
    } else if (Mix_Chunk* chunk = chunkFor(clip)) {
        channel = mix_->PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    }
    if (channel < 0 || channel >= kChannels)
        return voice; // every channel busy: this sound is dropped
    // A channel keeps the volume of its last sound, so it is set at each start.
    mix_->Volume(channel, mixerVolume(volume));
    channelVoices_[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

int MixerAudioOutput::startStream(const engine::AudioClip& clip, bool loop)
{
    if (!silentChunk_ || clip.compressed->sampleCount() == 0)
        return -1;
    // The channel is chosen here rather than by the mixer, because its stream and effect must be
    // in place under that number before it starts.
    int channel = 0;
    while (channel < kChannels && mix_->Playing(channel))
        ++channel;
    if (channel == kChannels)
        return -1;
    // Built before the lock is taken, so that the mixer's thread does not wait for it.
    auto stream = std::make_unique<StreamedVoice>(clip.compressed, loop ? engine::StreamEnd::Loops : engine::StreamEnd::Stops,
                                                  DeviceFormat{frequency_, format_, deviceChannels_});
    if (!stream->ready())
        return -1;
    {
        std::lock_guard lock(streamsLock_);
        // The channel's earlier stream, if any, leaves in `stream` and is destroyed on return,
        // after the lock is released.
        std::swap(streams_[static_cast<std::size_t>(channel)], stream);
    }
    // The channel is not playing, so the mixer reads its stream only once it starts below; a
    // stopped channel drops its effects by itself.
    if (mix_->RegisterEffect(channel, fillStream, nullptr, this) == 0)
        return -1;
    // A track that does not loop ends by time: its stream gives silence past its end.
    int ticks = loop ? -1 : static_cast<int>(std::ceil(clip.duration() * 1000));
    // The silence repeats until the time is up or the channel is stopped. The time is rounded up
    // so the end is not cut: 1.2504 seconds gives 1251 milliseconds.
    if (mix_->PlayChannelTimed(channel, silentChunk_.get(), -1, ticks) != channel) {
        // Left registered, the effect would overwrite the next sound on this channel. The stream
        // itself stays until a later play() releases it, as its channel is not playing.
        mix_->UnregisterAllEffects(channel);
        return -1;
    }
    return channel;
}

// Runs on the mixer's thread as the channel's effect; `output` is the object given at
// registration. Without a stream it writes silence in the device's format.
void SDLCALL MixerAudioOutput::fillStream(int channel, void* stream, int bytes, void* output)
{
    auto& self = *static_cast<MixerAudioOutput*>(output);
    std::lock_guard lock(self.streamsLock_);
    auto* out = static_cast<Uint8*>(stream);
    if (channel >= 0 && channel < kChannels && self.streams_[static_cast<std::size_t>(channel)])
        self.streams_[static_cast<std::size_t>(channel)]->fill(out, bytes);
    else
        std::memset(out, self.format_ == AUDIO_U8 ? 0x80 : 0, static_cast<std::size_t>(bytes));
}

void MixerAudioOutput::releaseStream(int channel)
{
    // Declared before the lock so that it is destroyed after it: the stream is freed once the
    // mixer's thread can go on.
    std::unique_ptr<StreamedVoice> released;
    std::lock_guard lock(streamsLock_);
    std::swap(streams_[static_cast<std::size_t>(channel)], released);
}

void MixerAudioOutput::releaseEndedStreams()
{
    for (int channel = 0; channel < kChannels; ++channel) {
        if (streams_[static_cast<std::size_t>(channel)] && !mix_->Playing(channel))
            releaseStream(channel);
    }
}

int MixerAudioOutput::channelOf(VoiceId voice) const
{
    // 0 marks a channel with no voice in channelVoices_, so it must not be searched for.
    if (!open_ || voice == 0)
        return -1;
    for (int channel = 0; channel < kChannels; ++channel) {
        // A channel whose sound ended may since play another voice; only the current one counts.
        if (channelVoices_[static_cast<std::size_t>(channel)] == voice && mix_->Playing(channel))
            return channel;
    }
    return -1;
}

void MixerAudioOutput::stop(VoiceId voice)
{
    int channel = channelOf(voice);
    if (channel >= 0) {
        // Halted before its stream is released, so the track does not turn to silence on a channel
        // that still counts as playing.
        mix_->HaltChannel(channel);
        channelVoices_[static_cast<std::size_t>(channel)] = 0;
        releaseStream(channel);
    }
}

bool MixerAudioOutput::plays(const engine::AudioClip& clip) const
{
    if (clip.compressed) {
        // open_ is tested before any mixer call because mix_ may be null when the output is
        // silent.
        for (int channel = 0; open_ && channel < kChannels; ++channel) {
            const auto& stream = streams_[static_cast<std::size_t>(channel)];
            if (stream && stream->track() == clip.compressed.get() && mix_->Playing(channel))
                return true;
        }
        return false;
    }
    auto it = chunks_.find(clip.name);
    if (!open_ || it == chunks_.end() || !it->second.chunk)
        return false;
    for (int channel = 0; channel < kChannels; ++channel) {
        // GetChunk still names the last chunk after it has ended, so Playing is asked as well.
        if (mix_->Playing(channel) && mix_->GetChunk(channel) == it->second.chunk.get())
            return true;
    }
    return false;
}

std::size_t MixerAudioOutput::heldBytes() const
{
    std::size_t total = 0;
    // A chunk that plays from the clip's own samples has no bytes here and adds nothing.
    for (const auto& [name, converted] : chunks_)
        total += converted.bytes.size();
    for (const auto& stream : streams_)
        total += stream ? sizeof(StreamedVoice) : 0;
    return total + silence_.size();
}

void MixerAudioOutput::setVolume(VoiceId voice, float volume)
{
    int channel = channelOf(voice);
    if (channel >= 0)
        mix_->Volume(channel, mixerVolume(volume));
}

} // namespace frontend
