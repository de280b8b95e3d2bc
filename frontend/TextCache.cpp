/*
 * Turns styled text into white textures and keeps them for reuse. A lookup in get that misses runs
 * renderSurface, which calls layout to split and measure the text, draws the lines and hands back
 * a surface for upload. Both steps go through preparedFont, so measuring and drawing use the same
 * font and script settings. The list holds the entries in order of use and the map points into it,
 * so the two must change together.
 */
#include "frontend/TextCache.h"

#include "frontend/TextLayout.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace frontend {

namespace {

constexpr std::size_t kMaxBytes = 64u << 20;

// Four bytes a pixel: a 2048 by 2048 text counts 16 MB, so four of them just fit within kMaxBytes
// and a fifth forces an eviction.
std::size_t pixelBytes(int width, int height)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

} // namespace

TextCache::TextCache(SDL_Renderer* renderer, FontLibrary& fonts, std::size_t capacity)
    : renderer_(renderer)
    , fonts_(&fonts)
    , capacity_(capacity == 0 ? 1 : capacity)
{
}

TTF_Font* TextCache::preparedFont(const std::string& text, const TextStyle& style, int& face)
{
    face = fonts_->faceFor(text, style.weight);
    TTF_Font* font = fonts_->font(face, style.weight, style.pixelSize);
    if (!font)
        return nullptr;
    // Script and direction stay set on the font object, so each case sets both; otherwise a font
    // last used for Arabic could lay out Latin text from right to left.
    switch (FontLibrary::scriptOf(text)) {
    case TextScript::ArabicLogical:
        TTF_SetFontScriptName(font, "Arab");
        TTF_SetFontDirection(font, TTF_DIRECTION_RTL);
        break;
    case TextScript::Thai:
        TTF_SetFontScriptName(font, "Thai");
        TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
        break;
    case TextScript::Latin:
        TTF_SetFontScriptName(font, "Latn");
        TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
        break;
    }
    return font;
}

TextBlock TextCache::layout(const std::string& text, const TextStyle& style)
{
    TextBlock block;
    if (text.empty() || style.pixelSize <= 0)
        return block;
    TTF_Font* font = preparedFont(text, style, block.face);
    if (!font)
        return block;
    auto widthOf = [font](std::string_view piece) {
        int width = 0;
        int height = 0;
        return TTF_SizeUTF8(font, std::string(piece).c_str(), &width, &height) == 0 ? width : 0;
    };
    int skip = TTF_FontLineSkip(font);
    for (const TextLayout::Line& line : TextLayout::lines(text, std::max(style.wrapWidth, 0), widthOf)) {
        block.lines.push_back(text.substr(line.begin, line.end - line.begin));
        block.ranges.push_back(line);
        block.widths.push_back(block.lines.back().empty() ? 0 : widthOf(block.lines.back()));
        block.width = std::max(block.width, block.widths.back());
        block.height += std::max(skip, TTF_FontHeight(font));
    }
    return block;
}

SurfaceHandle TextCache::renderSurface(const std::string& text, const TextStyle& style)
{
    TextBlock block = layout(text, style);
    // Zero width covers empty text, a size of zero or less, no usable font and lines that are all
    // blank. Past this check lines has an element and preparedFont has already succeeded once for
    // the same arguments.
    if (block.width == 0)
        return nullptr;
    int face = 0;
    TTF_Font* font = preparedFont(text, style, face);
    SDL_Color white{255, 255, 255, 255};
    if (block.lines.size() == 1)
        return SurfaceHandle(TTF_RenderUTF8_Blended(font, block.lines.front().c_str(), white));
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, block.width, block.height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface)
        return nullptr;
    // Clear pixels are white as well, so linear scaling does not mix a dark colour into the glyph
    // edges.
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 0));
    // Lines one line-skip apart, each placed by the alignment; they never overlap, so they are copied.
    int step = block.height / static_cast<int>(block.lines.size());
    // Every line added the same height in layout, so the division is exact: three lines of 44 give
    // 132 and a step of 44.
    int y = 0;
    for (const std::string& piece : block.lines) {
        SurfaceHandle line(piece.empty() ? nullptr : TTF_RenderUTF8_Blended(font, piece.c_str(), white));
        if (line) {
            int x = style.align == engine::Text::Align::Left    ? 0
                    : style.align == engine::Text::Align::Right ? block.width - line->w
                                                                : (block.width - line->w) / 2;
            SDL_SetSurfaceBlendMode(line.get(), SDL_BLENDMODE_NONE);
            SDL_Rect place{x, y, line->w, line->h};
            SDL_BlitSurface(line.get(), nullptr, surface.get(), &place);
        }
        y += step;
    }
    return surface;
}

RenderedText TextCache::get(const std::string& text, const TextStyle& style)
{
    if (text.empty())
        return {};
    // The text comes last, so a '|' inside it cannot be mistaken for a separator between the
    // numbers.
    const std::string& key = key_.start()
                                 .add(style.pixelSize)
                                 .add('|')
                                 .add(static_cast<int>(style.weight))
                                 .add('|')
                                 .add(static_cast<int>(style.align))
                                 .add('|')
                                 .add(style.wrapWidth)
                                 .add('|')
                                 .add(text)
                                 .text();
    if (auto it = index_.find(key); it != index_.end()) {
        // Splicing moves the node without invalidating iterators, so the one in index_ stays good.
        entries_.splice(entries_.begin(), entries_, it->second);
        const Entry& entry = entries_.front();
        return {entry.texture.get(), entry.width, entry.height, entry.generation};
    }
    SurfaceHandle surface = renderSurface(text, style);
    Entry entry;
    entry.key = key;
    entry.generation = nextGeneration_++;
    if (surface) {
        entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
        entry.width = surface->w;
        entry.height = surface->h;
        if (entry.texture) {
            SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
        }
    }
    // Failures are remembered too, so a text no font can draw is not retried every frame.
    bytes_ += pixelBytes(entry.width, entry.height);
    entries_.push_front(std::move(entry));
    index_[key] = entries_.begin();
    // The newest entry stays even when it alone passes the byte limit, because its texture is
    // about to be returned.
    while (entries_.size() > 1 && (entries_.size() > capacity_ || bytes_ > kMaxBytes)) {
        bytes_ -= pixelBytes(entries_.back().width, entries_.back().height);
        // The key lives in the entry, so the map is updated before the entry goes.
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    const Entry& front = entries_.front();
    return {front.texture.get(), front.width, front.height, front.generation};
}

} // namespace frontend
