#pragma once
// Move-only owners of SDL objects: each handle frees its object with the matching SDL call.

#include "frontend/MixerLibrary.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <SDL2/SDL_ttf.h>

#include <memory>

namespace frontend {

struct SdlDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
    void operator()(Mix_Chunk* chunk) const
    {
        if (const MixerLibrary* mixer = MixerLibrary::load(nullptr)) // loaded: it made the chunk
            mixer->FreeChunk(chunk);
    }
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};

using WindowHandle = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererHandle = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TextureHandle = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfaceHandle = std::unique_ptr<SDL_Surface, SdlDeleter>;
using FontHandle = std::unique_ptr<TTF_Font, SdlDeleter>;
using ChunkHandle = std::unique_ptr<Mix_Chunk, SdlDeleter>;
using AudioStreamHandle = std::unique_ptr<SDL_AudioStream, SdlDeleter>;

// Holds one reference to SDL subsystems (SDL counts them), released when destroyed.
class SdlSubsystems {
public:
    // False (see SDL_GetError) when SDL could not start them; nothing is held then.
    [[nodiscard]] bool start(Uint32 flags)
    {
        if (SDL_InitSubSystem(flags) != 0)
            return false;
        flags_ |= flags;
        return true;
    }
    SdlSubsystems() = default;
    SdlSubsystems(const SdlSubsystems&) = delete;
    SdlSubsystems& operator=(const SdlSubsystems&) = delete;
    ~SdlSubsystems()
    {
        if (flags_ != 0)
            SDL_QuitSubSystem(flags_);
    }

private:
    Uint32 flags_ = 0;
};

} // namespace frontend
