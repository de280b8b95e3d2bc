#pragma once
// How much of each pixel of a rectangular region a shape covers (0..1). The Painter rasterises a
// shape into a mask, may soften it for a shadow, then composites a paint through it.
// Private to the engine.

#include "engine/Math.h"

#include <functional>
#include <vector>

namespace engine {

struct PixelBox {
    int x0 = 0; // inclusive
    int y0 = 0;
    int x1 = 0; // exclusive
    int y1 = 0;
    [[nodiscard]] bool empty() const { return x1 <= x0 || y1 <= y0; }
};

class CoverageMask {
public:
    explicit CoverageMask(PixelBox region);

    [[nodiscard]] const PixelBox& region() const { return region_; }
    // Coverage at a bitmap pixel inside the region.
    [[nodiscard]] float at(int x, int y) const { return values_[index(x, y)]; }

    // Sets each pixel from a function of its centre, given in the art's units (pixels times
    // `unitsPerPixel`); the shape sits moved by `shift` pixels.
    void rasterise(const std::function<float(float x, float y)>& coverage, Vec2 shift, Vec2 unitsPerPixel);
    // Even-odd fill of closed outlines, exact across each row and 16 samples down each pixel.
    void rasterise(const std::vector<std::vector<Vec2>>& contours, Vec2 shift);
    // Spreads the coverage over about `radius` pixels (three box passes, close to a gaussian).
    void blur(float radius);

private:
    [[nodiscard]] std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y - region_.y0) * width_ + static_cast<std::size_t>(x - region_.x0);
    }
    void boxPass(int radius, bool horizontal);

    PixelBox region_;
    std::size_t width_ = 0;
    std::vector<float> values_;
};

} // namespace engine
