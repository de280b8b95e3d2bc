#pragma once
// Audio clips by name: mono 16-bit PCM at 44.1 kHz, synthesised by the game's own sound code when
// first needed. A clip's duration is what AudioSource uses to know when a sound has ended, with or
// without an audio device. With a bound on the bytes kept (setKeptBytes), synthesising a clip drops
// the clips asked for longest ago that the output is not playing (setPlaying tells which it plays),
// until the library holds at most the bound; such a clip is synthesised again, the same samples,
// when next asked for. The clip just asked for is never dropped.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioClip {
    static constexpr int kSampleRate = 44100;
    std::string name;
    std::vector<std::int16_t> samples;
    [[nodiscard]] double duration() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

class AudioLibrary {
public:
    using Generator = std::function<std::vector<std::int16_t>()>;
    void define(std::string_view name, Generator generator);
    [[nodiscard]] bool has(std::string_view name) const;
    // Null when the name is not defined.
    [[nodiscard]] const AudioClip* get(std::string_view name);
    // The sample bytes the library holds.
    [[nodiscard]] std::size_t bytes() const { return bytes_; }
    void setKeptBytes(std::size_t bytes) { keptBytes_ = bytes; }
    // Whether a clip is being played, and so must keep its samples; unset, none is.
    void setPlaying(std::function<bool(const AudioClip&)> playing) { playing_ = std::move(playing); }

private:
    struct Entry {
        Generator generator;
        AudioClip clip;
        bool generated = false;
        std::uint64_t askedAt = 0; // the count of asks when it was last asked for
    };
    void setSamples(Entry& entry, std::vector<std::int16_t> samples);
    void dropOverBound(const Entry& keep);

    std::map<std::string, Entry, std::less<>> entries_;
    std::size_t bytes_ = 0;
    std::size_t keptBytes_ = static_cast<std::size_t>(-1);
    std::uint64_t asks_ = 0;
    std::function<bool(const AudioClip&)> playing_;
};

} // namespace engine
