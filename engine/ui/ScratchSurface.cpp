/*
 * Keeps the cover art unchanged beside a wear level per pixel, and derives the visible bitmap from
 * the two. Strokes raise the wear and count pixels as they cross the cleared threshold, so
 * erasedFraction() is a plain division with no scan. The per-pixel arrays share one index and the
 * cover's pixel count, which restore() sets up.
 */
#include "engine/ui/ScratchSurface.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

ScratchSurface::ScratchSurface(Bitmap cover) : cover_(std::move(cover)) { restore(); }

void ScratchSurface::restore()
{
    visible_ = cover_;
    worn_.assign(cover_.pixels.size(), 0);
    counts_.assign(cover_.pixels.size(), 0);
    counted_ = 0;
    for (std::size_t at = 0; at < cover_.pixels.size(); ++at) {
        if (isCover(at)) {
            counts_[at] = 1;
            ++counted_;
        }
    }
    cleared_ = 0;
}

void ScratchSurface::countFromHere()
{
    counted_ = 0;
    for (std::size_t at = 0; at < cover_.pixels.size(); ++at) {
        // Wear itself is kept, so the picture does not change; a cover pixel worn to 100 still
        // counts, one at 128 no longer does.
        counts_[at] = isCover(at) && worn_[at] < kClearedAt ? 1 : 0;
        counted_ += counts_[at];
    }
    cleared_ = 0;
}

float ScratchSurface::erasedFraction() const
{
    return counted_ == 0 ? 0.0f : static_cast<float>(cleared_) / static_cast<float>(counted_);
}

void ScratchSurface::showPixel(std::size_t at)
{
    std::uint32_t art = cover_.pixels[at];
    auto alpha = static_cast<std::uint32_t>(art >> 24);
    // Worked out from the cover art each time, so wear does not compound: alpha 200 at wear 128
    // leaves 200 * 127 / 255 = 99.
    std::uint32_t kept = alpha * (255u - worn_[at]) / 255u;
    visible_.pixels[at] = (art & 0x00ffffffu) | (kept << 24);
}

void ScratchSurface::eraseStroke(Vec2 from, Vec2 to, float radius)
{
    if (cover_.width <= 0 || cover_.height <= 0 || radius <= 0)
        return;
    float reach = radius + 1;
    int x0 = std::max(0, static_cast<int>(std::floor(std::min(from.x, to.x) - reach)));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min(from.y, to.y) - reach)));
    int x1 = std::min(cover_.width - 1, static_cast<int>(std::ceil(std::max(from.x, to.x) + reach)));
    int y1 = std::min(cover_.height - 1, static_cast<int>(std::ceil(std::max(from.y, to.y) + reach)));
    Vec2 along = to - from;
    float lengthSquared = along.x * along.x + along.y * along.y;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            Vec2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            Vec2 offset = centre - from;
            float t = lengthSquared > 0 ? std::clamp((offset.x * along.x + offset.y * along.y) / lengthSquared, 0.0f, 1.0f) : 0.0f;
            float distance = (centre - (from + along * t)).length();
            // For radius 30, wear is full up to distance 29.5 and zero from 30.5; at 30 it is 0.5,
            // which rounds to level 128 and just counts as cleared.
            float wear = std::clamp(radius + 0.5f - distance, 0.0f, 1.0f);
            if (wear <= 0)
                continue;
            std::size_t at = index(x, y);
            auto level = static_cast<std::uint8_t>(std::lround(wear * 255));
            // Wear only goes up between restores, so passing again over a soft edge does not add
            // up, and a pixel crosses the cleared threshold at most once.
            if (level <= worn_[at])
                continue;
            if (counts_[at] && worn_[at] < kClearedAt && level >= kClearedAt)
                ++cleared_;
            worn_[at] = level;
            showPixel(at);
        }
    }
}

} // namespace engine
