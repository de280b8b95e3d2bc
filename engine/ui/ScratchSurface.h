#pragma once
// The drawing surface of a scratch card: a cover bitmap and, per pixel, how much of it the brush has
// worn away. A pixel belongs to the cover's own area when the cover art paints it (alpha above zero);
// only those pixels are counted, so a stroke over the card's transparent corners, or off the card,
// clears nothing. A cover pixel counts as cleared once the brush has worn away at least half of it;
// the brush's edge is softened over one pixel, which shows but does not count.
//
//     engine::ScratchSurface surface(coverArt);
//     surface.eraseStroke({20, 20}, {200, 20}, 30);   // pixels, origin top left, y down
//     surface.erasedFraction();                        // cleared cover pixels / cover pixels
//     surface.visible();                               // the cover as it now shows

#include "engine/Math.h"
#include "engine/gfx/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class ScratchSurface {
public:
    ScratchSurface() = default;
    explicit ScratchSurface(Bitmap cover);

    [[nodiscard]] int width() const { return cover_.width; }
    [[nodiscard]] int height() const { return cover_.height; }

    // The whole cover again, nothing cleared.
    void restore();
    // Wears away every pixel within `radius` of the segment from `from` to `to` (a single point when
    // they are equal). Coordinates are pixels of the surface, origin top left, y down.
    void eraseStroke(Vec2 from, Vec2 to, float radius);
    // Counts from here on: the cover pixels still covered become the whole cover, and none of them is
    // cleared yet.
    void countFromHere();

    // Cleared cover pixels over the cover pixels counted, 0 when there is no cover.
    [[nodiscard]] float erasedFraction() const;
    [[nodiscard]] std::size_t coverPixels() const { return counted_; }
    [[nodiscard]] std::size_t clearedPixels() const { return cleared_; }
    // The cover with what the brush wore away made transparent.
    [[nodiscard]] const Bitmap& visible() const { return visible_; }

private:
    static constexpr std::uint8_t kClearedAt = 128;
    [[nodiscard]] std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(cover_.width) + static_cast<std::size_t>(x);
    }
    [[nodiscard]] bool isCover(std::size_t at) const { return (cover_.pixels[at] >> 24) != 0; }
    void showPixel(std::size_t at);

    Bitmap cover_;
    Bitmap visible_;
    std::vector<std::uint8_t> worn_;     // 0 untouched .. 255 fully worn away
    std::vector<std::uint8_t> counts_;   // 1 where the pixel is part of the area counted
    std::size_t counted_ = 0;
    std::size_t cleared_ = 0;
};

} // namespace engine
