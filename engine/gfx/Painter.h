#pragma once
// An anti-aliased software painter into a Bitmap, for the game's art code. Coordinates, radii, stroke
// widths, gradients and shadows are in the art's units, origin at the top-left of the bitmap, y down:
// one pixel a unit, unless the bitmap was made at a painting scale (see PaintingScale), which the
// painter then paints at, edges anti-aliased over one pixel of the bitmap. Every fill composites its paint over what is there
// (source-over, straight alpha in the bitmap). Angles of sectors are degrees clockwise from 12
// o'clock, as on a clock face, so sector i of an n-sector wheel spans [i * 360 / n, (i + 1) * 360 / n).
//
//     engine::Bitmap art = engine::Painter::canvas(256, 256);
//     engine::Painter painter(art);
//     painter.setShadow({0, 6}, {0, 0, 0, 0.35f}, 8);
//     painter.fillRoundedRect({8, 8, 240, 96}, 24, engine::Paint::vertical(8, 104, top, bottom));

#include "engine/Math.h"
#include "engine/gfx/Bitmap.h"
#include "engine/gfx/Paint.h"

#include <functional>
#include <span>
#include <vector>

namespace engine {

class CoverageMask;

struct PixelRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

enum class LineCap { Butt, Round };

class Painter {
public:
    explicit Painter(Bitmap& target);

    // A bitmap `width` x `height` units large, at the current painting scale, filled with one colour
    // (transparent by default).
    [[nodiscard]] static Bitmap canvas(int width, int height, Color fill = {0, 0, 0, 0});

    // The bitmap's size in units.
    [[nodiscard]] int width() const { return target_->widthInUnits(); }
    [[nodiscard]] int height() const { return target_->heightInUnits(); }
    // The colour of one pixel of the bitmap (straight alpha); transparent outside it.
    [[nodiscard]] Color pixel(int x, int y) const;

    // Replaces every pixel, without blending.
    void clear(Color color);

    void fillRect(PixelRect rect, const Paint& paint);
    void fillRoundedRect(PixelRect rect, float radius, const Paint& paint);
    void fillCircle(Vec2 centre, float radius, const Paint& paint);
    void fillEllipse(Vec2 centre, Vec2 radii, const Paint& paint);
    void fillRing(Vec2 centre, float innerRadius, float outerRadius, const Paint& paint);
    // The part of the ring between two angles (inner radius 0: a pie slice).
    void fillSector(Vec2 centre, float innerRadius, float outerRadius, float startDegrees, float endDegrees,
                    const Paint& paint);
    // Any simple or self-crossing outline, filled even-odd.
    void fillPolygon(std::span<const Vec2> points, const Paint& paint);
    // Several outlines filled together even-odd: an outline inside another makes a hole.
    void fillContours(const std::vector<std::vector<Vec2>>& contours, const Paint& paint);
    // A star with `points` tips, the first pointing up (before `rotationDegrees`, clockwise).
    void fillStar(Vec2 centre, float outerRadius, float innerRadius, int points, const Paint& paint,
                  float rotationDegrees = 0);
    // A heart `width` pixels wide, centred on `centre`.
    void fillHeart(Vec2 centre, float width, const Paint& paint);

    void strokeLine(Vec2 from, Vec2 to, float width, const Paint& paint, LineCap cap = LineCap::Round);
    void strokePolyline(std::span<const Vec2> points, float width, const Paint& paint, bool closed = false);
    void strokeCircle(Vec2 centre, float radius, float width, const Paint& paint);
    void strokeRoundedRect(PixelRect rect, float radius, float width, const Paint& paint);
    // Takes the shape out of what is painted: its pixels keep their colour and lose as much of their
    // alpha as the shape covers (a window cut through a panel).
    void eraseRoundedRect(PixelRect rect, float radius);

    // Draws `source` scaled into `destination` (bilinear), faded by `opacity`.
    void drawBitmap(const Bitmap& source, PixelRect destination, float opacity = 1);

    // While set, every fill and stroke first draws its shape moved by `offset` in `color`, its edge
    // softened over about `softness` units: a drop shadow under buttons, coins and panels.
    void setShadow(Vec2 offset, Color color, float softness = 0);
    void clearShadow() { shadow_ = false; }

    // Outlines the star and heart helpers fill, for strokes or further shapes.
    [[nodiscard]] static std::vector<Vec2> starOutline(Vec2 centre, float outerRadius, float innerRadius,
                                                       int points, float rotationDegrees = 0);
    [[nodiscard]] static std::vector<Vec2> heartOutline(Vec2 centre, float width);

private:
    using CoverageFunction = std::function<float(float x, float y)>;
    struct Bounds {
        float x0, y0, x1, y1;
    };
    // Coverage functions and bounds are in units; masks are in pixels.
    void castShadow(Bounds bounds, const CoverageFunction& coverage);
    void fillCoverage(Bounds bounds, const CoverageFunction& coverage, const Paint& paint);
    void fillOutlines(const std::vector<std::vector<Vec2>>& contours, const Paint& paint);
    [[nodiscard]] CoverageMask maskFor(Bounds bounds, Vec2 shiftPixels, float spreadPixels) const;
    void composite(const CoverageMask& mask, const Paint& paint);
    void blendPixel(int x, int y, PremultipliedColor source);
    [[nodiscard]] Vec2 toPixels(Vec2 point) const { return point * pixelsPerUnit_; }

    Bitmap* target_;
    Vec2 pixelsPerUnit_{1, 1};
    Vec2 unitsPerPixel_{1, 1};
    // Pixels a unit along a distance (for radii, widths and anti-aliasing): the mean of the two axes.
    float pixelsPerUnitAlong_ = 1;
    bool shadow_ = false;
    Vec2 shadowOffset_;
    Color shadowColor_;
    float shadowSoftness_ = 0;
};

} // namespace engine
