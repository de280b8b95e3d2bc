#pragma once
// Audio clips by name: mono 16-bit PCM at 44.1 kHz, synthesised by the game's own sound code when
// first needed. A clip's duration is what AudioSource uses to know when a sound has ended, with or
// without an audio device.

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
    [[nodiscard]] std::size_t bytes() const;

private:
    struct Entry {
        Generator generator;
        AudioClip clip;
        bool generated = false;
    };
    std::map<std::string, Entry, std::less<>> entries_;
};

} // namespace engine
