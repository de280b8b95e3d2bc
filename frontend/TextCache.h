#pragma once
// Rendered texts as textures, drawn white so one texture serves every colour (the renderer tints
// it). Kept in a bounded least-recently-used cache keyed by text, size, weight, wrap width and
// alignment, so a label that does not change is rendered once. The cache holds at most `capacity`
// texts and about 64 MB of pixels.

#include "engine/ui/Text.h"
#include "frontend/FontLibrary.h"
#include "frontend/SdlHandles.h"

#include <list>
#include <string>
#include <unordered_map>

namespace frontend {

struct TextStyle {
    int pixelSize = 36;
    FontWeight weight = FontWeight::Regular;
    engine::Text::Align align = engine::Text::Align::Center;
    int wrapWidth = 0; // pixels; 0: break only at line breaks
};

struct RenderedText {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

class TextCache {
public:
    TextCache(SDL_Renderer* renderer, FontLibrary& fonts, std::size_t capacity = 256);

    // Null texture for an empty text or when no font can draw it.
    [[nodiscard]] RenderedText get(const std::string& text, const TextStyle& style);
    // The white text as a surface (owned by the caller), for tests and for callers without a texture.
    [[nodiscard]] SurfaceHandle renderSurface(const std::string& text, const TextStyle& style);
    [[nodiscard]] std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::string key;
        TextureHandle texture;
        int width = 0;
        int height = 0;
    };
    SDL_Renderer* renderer_;
    FontLibrary* fonts_;
    std::size_t capacity_;
    std::size_t bytes_ = 0;
    std::list<Entry> entries_; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

} // namespace frontend
