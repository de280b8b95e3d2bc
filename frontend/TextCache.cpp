#include "frontend/TextCache.h"

namespace frontend {

namespace {

constexpr std::size_t kMaxBytes = 64u << 20;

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

SurfaceHandle TextCache::renderSurface(const std::string& text, const TextStyle& style)
{
    if (text.empty() || style.pixelSize <= 0)
        return nullptr;
    int face = fonts_->faceFor(text, style.weight);
    TTF_Font* font = fonts_->font(face, style.weight, style.pixelSize);
    if (!font)
        return nullptr;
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
    int align = style.align == engine::Text::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                : style.align == engine::Text::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                            : TTF_WRAPPED_ALIGN_CENTER;
    TTF_SetFontWrappedAlign(font, align);
    SDL_Color white{255, 255, 255, 255};
    return SurfaceHandle(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                        static_cast<Uint32>(std::max(style.wrapWidth, 0))));
}

RenderedText TextCache::get(const std::string& text, const TextStyle& style)
{
    if (text.empty())
        return {};
    std::string key = std::to_string(style.pixelSize) + '|' + std::to_string(static_cast<int>(style.weight)) + '|' +
                      std::to_string(static_cast<int>(style.align)) + '|' + std::to_string(style.wrapWidth) + '|' + text;
    if (auto it = index_.find(key); it != index_.end()) {
        entries_.splice(entries_.begin(), entries_, it->second);
        const Entry& entry = entries_.front();
        return {entry.texture.get(), entry.width, entry.height};
    }
    SurfaceHandle surface = renderSurface(text, style);
    Entry entry;
    entry.key = key;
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
    while (entries_.size() > 1 && (entries_.size() > capacity_ || bytes_ > kMaxBytes)) {
        bytes_ -= pixelBytes(entries_.back().width, entries_.back().height);
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    const Entry& front = entries_.front();
    return {front.texture.get(), front.width, front.height};
}

} // namespace frontend
