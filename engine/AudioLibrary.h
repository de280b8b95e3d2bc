#pragma once
// Audio clips by name: mono 16-bit PCM at 44.1 kHz, synthesised by the game's own sound code when
// first needed. A clip's duration is what AudioSource uses to know when a sound has ended, with or
// without an audio device. Short sounds are kept as raw samples; long ones (the music loops) are
// defined as ClipStorage::Compressed and kept as an AdpcmTrack, a quarter of the size, which the
// output decodes as it plays.
//
// Each kind of clip has its own bound on the bytes kept (setKeptBytes, setKeptCompressedBytes):
// synthesising a clip drops the clips of its kind asked for longest ago that the output is not
// playing (setPlaying tells which it plays), until the kind is back within its bound; such a clip is
// synthesised again, the same samples, when next asked for. The clip just asked for is never dropped.

#include "engine/audio/AdpcmTrack.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ClipStorage { Raw, Compressed };

struct AudioClip {
    static constexpr int kSampleRate = 44100;
    std::string name;
    std::vector<std::int16_t> samples;            // a raw clip's samples
    std::shared_ptr<const AdpcmTrack> compressed; // a compressed clip's track (then `samples` is empty)
    [[nodiscard]] std::size_t sampleCount() const { return compressed ? compressed->sampleCount() : samples.size(); }
    [[nodiscard]] double duration() const { return static_cast<double>(sampleCount()) / kSampleRate; }
};

class AudioLibrary {
public:
    using Generator = std::function<std::vector<std::int16_t>()>;
    void define(std::string_view name, Generator generator, ClipStorage storage = ClipStorage::Raw);
    [[nodiscard]] bool has(std::string_view name) const;
    // Null when the name is not defined.
    [[nodiscard]] const AudioClip* get(std::string_view name);
    // The bytes the library holds: raw samples, and compressed tracks.
    [[nodiscard]] std::size_t bytes() const { return bytes_[kRaw]; }
    [[nodiscard]] std::size_t compressedBytes() const { return bytes_[kCompressed]; }
    void setKeptBytes(std::size_t bytes) { keptBytes_[kRaw] = bytes; }
    void setKeptCompressedBytes(std::size_t bytes) { keptBytes_[kCompressed] = bytes; }
    // Whether a clip is being played, and so must keep its samples; unset, none is.
    void setPlaying(std::function<bool(const AudioClip&)> playing) { playing_ = std::move(playing); }

private:
    static constexpr std::size_t kRaw = 0;
    static constexpr std::size_t kCompressed = 1;
    struct Entry {
        Generator generator;
        ClipStorage storage = ClipStorage::Raw;
        AudioClip clip;
        bool generated = false;
        std::uint64_t askedAt = 0; // the count of asks when it was last asked for
    };
    [[nodiscard]] static std::size_t kindOf(const Entry& entry);
    [[nodiscard]] static std::size_t bytesOf(const AudioClip& clip);
    void setSamples(Entry& entry, std::vector<std::int16_t> samples);
    void dropOverBound(const Entry& keep);

    std::map<std::string, Entry, std::less<>> entries_;
    std::size_t bytes_[2] = {0, 0};
    std::size_t keptBytes_[2] = {static_cast<std::size_t>(-1), static_cast<std::size_t>(-1)};
    std::uint64_t asks_ = 0;
    std::function<bool(const AudioClip&)> playing_;
};

} // namespace engine
