#pragma once
// The driver's record of what sounded: every clip an audio source starts, named after the player that
// holds the source, as a driver target is ("myMusic.buttonAudio", "MainSong.audioWheel"), so a check
// such as "music off: the effect shows and no sound plays" reads end to end. The name is found when
// the clip starts, so a source whose scene is gone by the next `sounds` is still named.

#include "engine/ui/AudioSource.h"

#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace app {

class SoundJournal final : public engine::AudioPlayListener {
public:
    struct Played {
        std::string source; // "Component.field", or the source's element path when no field holds it
        std::string clip;
    };

    explicit SoundJournal(engine::Runtime& runtime) : runtime_(runtime) { }

    void clipPlayed(const engine::AudioSource& source, std::string_view clip) override;
    // The clips played since the last call, in the order they started.
    [[nodiscard]] std::vector<Played> take();

private:
    [[nodiscard]] std::string nameOf(const engine::AudioSource& source) const;

    engine::Runtime& runtime_;
    std::vector<Played> played_;
};

} // namespace app
