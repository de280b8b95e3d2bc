#pragma once
// Rendered texts as textures, drawn white so one texture serves every colour (the renderer tints
// it). Kept in a bounded least-recently-used cache keyed by text, size, weight, wrap width and
// alignment, so a label that does not change is rendered once. The cache holds at most `capacity`
// texts and about 64 MB of pixels.

#include "engine/ui/Text.h"
#include "frontend/FontLibrary.h"
#include "frontend/KeyBuilder.h"
#include "frontend/SdlHandles.h"
#include "frontend/TextLayout.h"

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

namespace frontend {

struct TextStyle {
    int pixelSize = 36;
    FontWeight weight = FontWeight::Regular;
    engine::Text::Align align = engine::Text::Align::Center;
    int wrapWidth = 0; // pixels; 0: break only at line breaks
};

// How a text is laid out in its style: its lines (see TextLayout) with their widths in pixels, the
// block's size, and the face it is drawn with.
struct TextBlock {
    std::vector<std::string> lines;
    std::vector<TextLayout::Line> ranges; // where each line is in the text
    std::vector<int> widths;
    int width = 0;
    int height = 0;
    int face = -1; // index in the font library's faces; -1 when no font can draw it
};

struct RenderedText {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t generation = 0; // tells a new texture from an evicted one that had the same address
};

class TextCache {
public:
    TextCache(SDL_Renderer* renderer, FontLibrary& fonts, std::size_t capacity = 256);

    // Null texture for an empty text or when no font can draw it.
    [[nodiscard]] RenderedText get(const std::string& text, const TextStyle& style);
    // The white text as a surface (owned by the caller), for tests and for callers without a texture.
    [[nodiscard]] SurfaceHandle renderSurface(const std::string& text, const TextStyle& style);
    // The layout renderSurface draws, without drawing it.
    [[nodiscard]] TextBlock layout(const std::string& text, const TextStyle& style);
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    [[nodiscard]] std::size_t bytes() const { return bytes_; }

private:
    // The font for the text in its style, set up for its script; null when none can draw it.
    [[nodiscard]] TTF_Font* preparedFont(const std::string& text, const TextStyle& style, int& face);

    struct Entry {
        std::string key;
        TextureHandle texture;
        int width = 0;
        int height = 0;
        std::uint64_t generation = 0;
    };
    SDL_Renderer* renderer_;
    FontLibrary* fonts_;
    std::size_t capacity_;
    std::size_t bytes_ = 0;
    std::uint64_t nextGeneration_ = 1;
    KeyBuilder key_; // the key of the text being looked up
    std::list<Entry> entries_; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

} // namespace frontend
