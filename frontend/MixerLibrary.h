#pragma once
// SDL_mixer, loaded when the sound device opens instead of with the program. The mixer brings some
// thirty libraries of its own (decoders, a MIDI synthesiser, sound servers' clients, and theirs),
// which the dynamic loader would otherwise map and link before the program's first line runs, and
// so before the window's first frame; the game opens its sound device after that frame.

#include <SDL2/SDL_mixer.h>

#include <string>

namespace frontend {

// The mixer functions the game calls, each named without its Mix_ prefix: one list for the pointers
// and for looking them up.
#define PILLOWICK_MIXER_FUNCTIONS(X)                                                                  \
    X(OpenAudio) X(CloseAudio) X(QuerySpec) X(AllocateChannels) X(QuickLoad_RAW) X(FreeChunk)         \
    X(PlayChannelTimed) X(HaltChannel) X(Playing) X(GetChunk) X(Volume) X(RegisterEffect)             \
    X(UnregisterAllEffects)

struct MixerLibrary {
#define PILLOWICK_MIXER_POINTER(name) decltype(&Mix_##name) name = nullptr;
    PILLOWICK_MIXER_FUNCTIONS(PILLOWICK_MIXER_POINTER)
#undef PILLOWICK_MIXER_POINTER

    // The library, loaded by the first call (later calls answer the same); null when it cannot be
    // loaded, with the reason in `problem`.
    [[nodiscard]] static const MixerLibrary* load(std::string* problem);
};

} // namespace frontend
