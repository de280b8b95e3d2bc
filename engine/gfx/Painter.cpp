/*
 * Paints anti-aliased shapes into a bitmap, taking their coordinates in units and scaling them to
 * its pixels. A filled shape is a box with a coverage function from 0 to 1, or a set of outlines;
 * maskFor clips the box, the mask is rasterised, and composite lays the paint on through
 * blendPixel. If a shadow is set, the same shape is painted first, shifted, blurred and in the
 * shadow colour, so it ends up underneath. Pixels are stored with straight alpha and premultiplied
 * only while they are blended or filtered.
 */
#include "engine/gfx/Painter.h"

#include "engine/gfx/PaintingScale.h"
#include "engine/gfx/detail/CoverageMask.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// The length of (x, y). Coordinates here are far from overflowing, so this skips the care (and
// the cost) of std::hypot.
float distanceOf(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

// One pixel of anti-aliasing: a pixel centre on the edge is half covered. The distance is in pixels.
float edgeCoverage(float signedDistance)
{
    return std::clamp(0.5f - signedDistance, 0.0f, 1.0f);
}

// How much of a pixel `distance` pixels from the middle of a band `half` pixels either side of it
// the band covers. A band a pixel wide or more has the edge ramp above; a thinner one covers at most
// its width, so a hairline painted small is as faint as the same line averaged down.
float bandCoverage(float distance, float half)
{
    if (half >= 0.5f)
        return edgeCoverage(distance - half);
    // This is the overlap of the pixel's span with the band. With half = 0.1 at distance 0 it is
    // 0.1 - (-0.1) = 0.2, the band's whole width; from distance 0.6 on it is 0.
    return std::clamp(std::min(distance + 0.5f, half) - std::max(distance - 0.5f, -half), 0.0f, 1.0f);
}

// Signed distance to the outline, negative inside. The box is shrunk by the radius, measured, and
// grown again by subtracting the radius. For a 10 by 10 box at the origin with radius 2, the point
// (10, 5) gives qx = 2 and qy = -3, so 2 + 0 - 2 = 0: on the edge.
float roundedBoxDistance(float px, float py, PixelRect rect, float radius)
{
    float halfW = rect.width * 0.5f;
    float halfH = rect.height * 0.5f;
    // A radius above half the shorter side would make the inner box negative, so it is cut to
    // that, which turns the short sides into half circles.
    radius = std::clamp(radius, 0.0f, std::min(halfW, halfH));
    float qx = std::abs(px - (rect.x + halfW)) - (halfW - radius);
    float qy = std::abs(py - (rect.y + halfH)) - (halfH - radius);
    float outside = distanceOf(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// An estimate of the signed distance, negative inside: k1 is 1 on the ellipse, and k2 turns the
// difference from 1 into a length. With radii (4, 2), the point (6, 0) gives k1 = 1.5 and k2 =
// 0.375, so 1.5 * 0.5 / 0.375 = 2.
float ellipseDistance(float px, float py, Vec2 centre, Vec2 radii)
{
    float rx = std::max(radii.x, 1e-3f);
    float ry = std::max(radii.y, 1e-3f);
    float dx = px - centre.x;
    float dy = py - centre.y;
    float k1 = distanceOf(dx / rx, dy / ry);
    float k2 = distanceOf(dx / (rx * rx), dy / (ry * ry));
    // At the centre k2 is 0 and cannot be divided by; the nearest edge there is the shorter radius
    // away.
    if (k2 <= 0)
        return -std::min(rx, ry);
    return k1 * (k1 - 1.0f) / k2;
}

// Projects the point on the line through a and b and clamps to the segment, so beyond an end the
// distance is to that end. If a and b coincide, it is the distance to a.
float segmentDistance(float px, float py, Vec2 a, Vec2 b)
{
    float abx = b.x - a.x;
    float aby = b.y - a.y;
    float lengthSquared = abx * abx + aby * aby;
    float t = lengthSquared > 0 ? std::clamp(((px - a.x) * abx + (py - a.y) * aby) / lengthSquared, 0.0f, 1.0f) : 0;
    return distanceOf(px - (a.x + abx * t), py - (a.y + aby * t));
}

// Direction of a clock angle on screen (0 = up, 90 = right).
Vec2 clockDirection(float degrees)
{
    // The cosine is negated because y grows downwards: 0 gives (0, -1) and 90 gives (1, 0).
    return {std::sin(degrees * kDegrees), -std::cos(degrees * kDegrees)};
}

// Takes straight components, not premultiplied ones, and puts red in the lowest byte and alpha in
// the highest: opaque red becomes 0xFF0000FF.
std::uint32_t packPixel(float r, float g, float b, float a)
{
    // Rounds to the nearest byte (the value is not negative).
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return byte(r) | (byte(g) << 8) | (byte(b) << 16) | (byte(a) << 24);
}

// A fully transparent pixel comes out as all zeros, whatever colour its lower bytes still hold, so
// that colour cannot leak into a blend.
PremultipliedColor unpackPremultiplied(std::uint32_t pixel)
{
    float a = static_cast<float>(pixel >> 24) / 255.0f;
    return {static_cast<float>(pixel & 0xFF) / 255.0f * a, static_cast<float>((pixel >> 8) & 0xFF) / 255.0f * a,
            static_cast<float>((pixel >> 16) & 0xFF) / 255.0f * a, a};
}

// Coverage of a rounded rectangle at a point in units, anti-aliased over a pixel: `pixelsPerUnit`
// along a distance, `unitsPerPixel` a pixel's footprint.
std::function<float(float, float)> roundedRectCoverage(PixelRect rect, float radius, float pixelsPerUnit,
                                                       Vec2 unitsPerPixel)
{
    if (radius <= 0) {
        // Exact area for axis-aligned edges: crisp sides on pixel boundaries.
        Vec2 half = unitsPerPixel * 0.5f;
        return [=](float x, float y) {
            // Overlap of the pixel's footprint with the rectangle. At one unit per pixel and a
            // left edge at 2.5, the pixel centred on 2.5 spans 2 to 3 and gets 0.5. Beside the
            // rectangle the difference is negative and clamps to 0.
            float w = std::clamp(std::min(x + half.x, rect.x + rect.width) - std::max(x - half.x, rect.x), 0.0f,
                                 unitsPerPixel.x);
            float h = std::clamp(std::min(y + half.y, rect.y + rect.height) - std::max(y - half.y, rect.y), 0.0f,
                                 unitsPerPixel.y);
            return (w / unitsPerPixel.x) * (h / unitsPerPixel.y);
        };
    }
    return [=](float x, float y) { return edgeCoverage(roundedBoxDistance(x, y, rect, radius) * pixelsPerUnit); };
}

} // namespace

// Keeps a pointer to the target, so the bitmap has to outlive the painter. Its size must not
// change meanwhile either, as the scale is worked out here once.
Painter::Painter(Bitmap& target)
    : target_(&target)
{
    // A negative size counts as 0. A pixel buffer of the wrong length is replaced by a transparent
    // one, so that indexing by y * width + x fits; one of the right length keeps its picture.
    std::size_t expected = static_cast<std::size_t>(std::max(target.width, 0)) * static_cast<std::size_t>(std::max(target.height, 0));
    if (target.pixels.size() != expected)
        target.pixels.assign(expected, 0);
    if (target.width > 0 && target.height > 0) {
        pixelsPerUnit_ = {static_cast<float>(target.width) / static_cast<float>(target.widthInUnits()),
                          static_cast<float>(target.height) / static_cast<float>(target.heightInUnits())};
        unitsPerPixel_ = {1.0f / pixelsPerUnit_.x, 1.0f / pixelsPerUnit_.y};
        // Distances need one scale for both directions. Where the axes differ it is their
        // geometric mean: 2 across and 0.5 down give 1.
        pixelsPerUnitAlong_ = pixelsPerUnit_.x == pixelsPerUnit_.y ? pixelsPerUnit_.x
                                                                    : std::sqrt(pixelsPerUnit_.x * pixelsPerUnit_.y);
    }
}

// Makes a bitmap of a size given in units, at the current painting scale, filled with one colour.
Bitmap Painter::canvas(int width, int height, Color fill)
{
    Bitmap bitmap;
    Vec2 scale = PaintingScale::current();
    // Whole pixels, at least one for a canvas of at least one unit.
    auto pixels = [](int units, float perUnit) {
        if (units <= 0)
            return 0;
        if (perUnit == 1.0f)
            return units;
        // 10 units at 1.25 are 12.5 and round to 13 pixels; 1 unit at 0.25 would round to 0 but
        // still gets 1.
        return std::max(1, static_cast<int>(std::lround(static_cast<float>(units) * perUnit)));
    };
    bitmap.width = pixels(width, scale.x);
    bitmap.height = pixels(height, scale.y);
    // The size asked for is kept next to the pixel size, because after rounding it cannot be
    // worked back from the pixels.
    bitmap.unitWidth = std::max(width, 0);
    bitmap.unitHeight = std::max(height, 0);
    bitmap.pixels.assign(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height),
                         packPixel(fill.r, fill.g, fill.b, fill.a));
    return bitmap;
}

// Takes pixel coordinates, not units, and returns the colour with straight alpha. Outside the
// bitmap it reads as transparent.
Color Painter::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= target_->width || y >= target_->height)
        return {0, 0, 0, 0};
    std::uint32_t p = target_->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(target_->width) + static_cast<std::size_t>(x)];
    return {static_cast<float>(p & 0xFF) / 255.0f, static_cast<float>((p >> 8) & 0xFF) / 255.0f,
            static_cast<float>((p >> 16) & 0xFF) / 255.0f, static_cast<float>(p >> 24) / 255.0f};
}

// Overwrites each pixel instead of blending, so a transparent colour empties the bitmap.
void Painter::clear(Color color)
{
    std::fill(target_->pixels.begin(), target_->pixels.end(), packPixel(color.r, color.g, color.b, color.a));
}

// Offset and softness are in units and are scaled when a shadow is cast. Fills, strokes and
// bitmaps painted after this call use it; erasing does not.
void Painter::setShadow(Vec2 offset, Color color, float softness)
{
    shadow_ = true;
    shadowOffset_ = offset;
    shadowColor_ = color;
    shadowSoftness_ = std::max(softness, 0.0f);
}

// The bounds are in units, but shift and spread are in pixels.
CoverageMask Painter::maskFor(Bounds bounds, Vec2 shift, float spread) const
{
    Vec2 topLeft = toPixels({bounds.x0, bounds.y0});
    Vec2 bottomRight = toPixels({bounds.x1, bounds.y1});
    // The extra pixel on each side leaves room for the anti-aliased edge. Edges at 2.3 and 5.2
    // pixels give x0 = 1 and x1 = 7, where x1 is one past the last column.
    PixelBox box{static_cast<int>(std::floor(topLeft.x + shift.x - spread)) - 1,
                 static_cast<int>(std::floor(topLeft.y + shift.y - spread)) - 1,
                 static_cast<int>(std::ceil(bottomRight.x + shift.x + spread)) + 1,
                 static_cast<int>(std::ceil(bottomRight.y + shift.y + spread)) + 1};
    // blendPixel does not check its coordinates, so this clipping is what keeps painting inside
    // the bitmap.
    box.x0 = std::max(box.x0, 0);
    box.y0 = std::max(box.y0, 0);
    box.x1 = std::min(box.x1, target_->width);
    box.y1 = std::min(box.y1, target_->height);
    return CoverageMask(box);
}

void Painter::castShadow(Bounds bounds, const CoverageFunction& coverage)
{
    if (!shadow_)
        return;
    Vec2 shift = toPixels(shadowOffset_);
    float softness = shadowSoftness_ * pixelsPerUnitAlong_;
    // Blurring carries coverage past the shape, so the box grows by 1.5 times the softness: 4
    // units at 2 pixels per unit are a softness of 8 and a margin of 12 pixels.
    CoverageMask shadow = maskFor(bounds, shift, softness * 1.5f);
    shadow.rasterise(coverage, shift, unitsPerPixel_);
    shadow.blur(softness);
    // Goes straight to composite, since fillCoverage would cast a shadow of the shadow, without
    // end.
    composite(shadow, Paint(shadowColor_));
}

// The bounds have to enclose everything the coverage function covers, since whatever lies outside
// them is cut off.
void Painter::fillCoverage(Bounds bounds, const CoverageFunction& coverage, const Paint& paint)
{
    castShadow(bounds, coverage);
    CoverageMask mask = maskFor(bounds, {}, 0);
    mask.rasterise(coverage, {}, unitsPerPixel_);
    composite(mask, paint);
}

void Painter::fillOutlines(const std::vector<std::vector<Vec2>>& unitContours, const Paint& paint)
{
    // Outlines are rasterised exactly in pixels, so they are scaled first.
    std::vector<std::vector<Vec2>> contours = unitContours;
    for (auto& contour : contours) {
        for (Vec2& p : contour)
            p = toPixels(p);
    }
    // The bounds stay in units, as maskFor takes them.
    Bounds bounds{1e9f, 1e9f, -1e9f, -1e9f};
    for (const auto& contour : unitContours) {
        for (Vec2 p : contour) {
            bounds.x0 = std::min(bounds.x0, p.x);
            bounds.y0 = std::min(bounds.y0, p.y);
            bounds.x1 = std::max(bounds.x1, p.x);
            bounds.y1 = std::max(bounds.y1, p.y);
        }
    }
    // The bounds start inside out and stay so when no contour has a point; then there is nothing
    // to paint.
    if (bounds.x1 < bounds.x0)
        return;
    // The steps of castShadow again, with outlines in place of a coverage function. The shift is
    // applied by the rasteriser, so the same contours serve the shape below.
    if (shadow_) {
        Vec2 shift = toPixels(shadowOffset_);
        float softness = shadowSoftness_ * pixelsPerUnitAlong_;
        CoverageMask shadow = maskFor(bounds, shift, softness * 1.5f);
        shadow.rasterise(contours, shift);
        shadow.blur(softness);
        composite(shadow, Paint(shadowColor_));
    }
    CoverageMask mask = maskFor(bounds, {}, 0);
    mask.rasterise(contours, {});
    composite(mask, paint);
}

void Painter::composite(const CoverageMask& mask, const Paint& paint)
{
    const PixelBox& box = mask.region();
    bool alongRows = paint.sameAlongRows();
    for (int y = box.y0; y < box.y1; ++y) {
        // The mask counts pixels while the paint is defined in units, so the pixel's centre is
        // converted: at 2 pixels per unit, row 0 is sampled at 0.25.
        float rowY = (static_cast<float>(y) + 0.5f) * unitsPerPixel_.y;
        // The same colour, bit for bit, as asked at each pixel of the row: the across part is 0.
        PremultipliedColor rowColour = alongRows ? paint.premultipliedAt(0, rowY) : PremultipliedColor{};
        for (int x = box.x0; x < box.x1; ++x) {
            float coverage = mask.at(x, y);
            if (coverage <= 0)
                continue;
            PremultipliedColor c = alongRows ? rowColour : paint.premultipliedAt((static_cast<float>(x) + 0.5f) * unitsPerPixel_.x, rowY);
            // All four parts are premultiplied, so scaling them alike makes the colour more
            // transparent without changing its hue.
            blendPixel(x, y, {c.r * coverage, c.g * coverage, c.b * coverage, c.a * coverage});
        }
    }
}

// Lays a premultiplied colour over one pixel and stores the result with straight alpha. The
// position must be inside the bitmap.
void Painter::blendPixel(int x, int y, PremultipliedColor source)
{
    if (source.a <= 0)
        return;
    std::uint32_t& pixel = target_->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(target_->width) + static_cast<std::size_t>(x)];
    // What the formula below comes to over an opaque source or a transparent pixel, without its work.
    if (source.a >= 1) {
        pixel = packPixel(source.r, source.g, source.b, 1);
        return;
    }
    if ((pixel >> 24) == 0) {
        pixel = packPixel(source.r / source.a, source.g / source.a, source.b / source.a, source.a);
        return;
    }
    PremultipliedColor d = unpackPremultiplied(pixel);
    // Red at alpha 0.5 over blue at alpha 0.5: a = 0.5 + 0.5 * 0.5 = 0.75, red is 0.5 / 0.75 =
    // 0.67 and blue is 0.25 / 0.75 = 0.33. The division by a undoes the premultiplying.
    float keep = 1.0f - source.a;
    float a = source.a + d.a * keep;
    if (a <= 0) {
        pixel = 0;
        return;
    }
    pixel = packPixel((source.r + d.r * keep) / a, (source.g + d.g * keep) / a, (source.b + d.b * keep) / a, a);
}

void Painter::fillRect(PixelRect rect, const Paint& paint)
{
    // Radius 0 selects the exact-area coverage, so sides on pixel boundaries stay sharp.
    fillRoundedRect(rect, 0, paint);
}

void Painter::fillRoundedRect(PixelRect rect, float radius, const Paint& paint)
{
    if (rect.width <= 0 || rect.height <= 0)
        return;
    fillCoverage({rect.x, rect.y, rect.x + rect.width, rect.y + rect.height},
                 roundedRectCoverage(rect, radius, pixelsPerUnitAlong_, unitsPerPixel_), paint);
}

// Lowers the alpha under the shape and leaves the colour bytes alone. It works on the mask
// directly, because blending a transparent colour would change nothing.
void Painter::eraseRoundedRect(PixelRect rect, float radius)
{
    if (rect.width <= 0 || rect.height <= 0)
        return;
    CoverageMask mask = maskFor({rect.x, rect.y, rect.x + rect.width, rect.y + rect.height}, {}, 0);
    mask.rasterise(roundedRectCoverage(rect, radius, pixelsPerUnitAlong_, unitsPerPixel_), {}, unitsPerPixel_);
    const PixelBox& box = mask.region();
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            float cover = mask.at(x, y);
            if (cover <= 0)
                continue;
            std::uint32_t& pixel = target_->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(target_->width) +
                                                   static_cast<std::size_t>(x)];
            // An alpha of 200 under a cover of 0.25 becomes 150. A cover of 1 leaves alpha 0,
            // which blendPixel then treats as an empty pixel.
            auto kept = static_cast<std::uint32_t>(std::lround(static_cast<float>(pixel >> 24) * (1 - cover)));
            pixel = (pixel & 0x00ffffffu) | (kept << 24);
        }
    }
}

void Painter::fillCircle(Vec2 centre, float radius, const Paint& paint)
{
    fillEllipse(centre, {radius, radius}, paint);
}

void Painter::fillEllipse(Vec2 centre, Vec2 radii, const Paint& paint)
{
    if (radii.x <= 0 || radii.y <= 0)
        return;
    float k = pixelsPerUnitAlong_;
    fillCoverage({centre.x - radii.x, centre.y - radii.y, centre.x + radii.x, centre.y + radii.y},
                 [=](float x, float y) {
                     // Equal radii have an exact distance that is cheaper than the ellipse
                     // estimate.
                     if (radii.x == radii.y)
                         return edgeCoverage((distanceOf(x - centre.x, y - centre.y) - radii.x) * k);
                     return edgeCoverage(ellipseDistance(x, y, centre, radii) * k);
                 },
                 paint);
}

void Painter::fillRing(Vec2 centre, float innerRadius, float outerRadius, const Paint& paint)
{
    fillSector(centre, innerRadius, outerRadius, 0, 360, paint);
}

// Covers the part of a ring between two clock angles, as the smaller of a radial and an angular
// coverage. An inner radius of 0 or less gives a pie slice.
void Painter::fillSector(Vec2 centre, float innerRadius, float outerRadius, float startDegrees, float endDegrees,
                         const Paint& paint)
{
    if (outerRadius <= 0 || outerRadius <= innerRadius)
        return;
    // The order of the angles does not matter, so 350 to 10 paints the 340 degrees from 10 to 350.
    // A sector across the top has to be given as 350 to 370.
    if (endDegrees < startDegrees)
        std::swap(startDegrees, endDegrees);
    float span = endDegrees - startDegrees;
    if (span <= 0)
        return;
    bool wholeRing = span >= 360;
    // Each straight side is a half-plane through the centre; the inside normal of the start side
    // points a quarter turn clockwise, that of the end side a quarter turn back.
    Vec2 startNormal = clockDirection(startDegrees + 90);
    Vec2 endNormal = clockDirection(endDegrees - 90);
    // Up to 180 degrees the sector is where both half-planes overlap, hence the minimum below;
    // beyond that it is where either one reaches, hence the maximum.
    bool convex = span <= 180;
    float k = pixelsPerUnitAlong_;
    float middle = (innerRadius + outerRadius) * 0.5f;
    float half = (outerRadius - innerRadius) * 0.5f * k; // in pixels
    // The box around the part of the disc between the two angles: the centre, the ends of its arc
    // and the points of the arc that reach furthest up, right, down or left.
    Bounds bounds{centre.x - outerRadius, centre.y - outerRadius, centre.x + outerRadius, centre.y + outerRadius};
    if (!wholeRing) {
        // Starting from the centre keeps the sector's corner in the box.
        bounds = {centre.x, centre.y, centre.x, centre.y};
        auto include = [&](float degrees) {
            Vec2 p = centre + clockDirection(degrees) * outerRadius;
            bounds = {std::min(bounds.x0, p.x), std::min(bounds.y0, p.y), std::max(bounds.x1, p.x), std::max(bounds.y1, p.y)};
        };
        include(startDegrees);
        include(endDegrees);
        // Visits the multiples of 90 inside the span, where the arc reaches furthest along an
        // axis: 30 to 200 adds 90 and 180.
        for (float quarter = std::ceil(startDegrees / 90) * 90; quarter < endDegrees; quarter += 90)
            include(quarter);
    }
    fillCoverage(bounds,
                 [=](float x, float y) {
                     float dx = x - centre.x;
                     float dy = y - centre.y;
                     float r = distanceOf(dx, dy);
                     float radial = half >= 0.5f ? edgeCoverage(std::max(innerRadius - r, r - outerRadius) * k)
                                                 : bandCoverage(std::abs(r - middle) * k, half);
                     // Without a hole only the outer edge counts. With an inner radius of 0 the
                     // formula above would leave the centre half covered, as innerRadius - r is 0
                     // there.
                     if (innerRadius <= 0)
                         radial = edgeCoverage((r - outerRadius) * k);
                     if (wholeRing)
                         return radial;
                     // The dot product is positive on the inner side while edgeCoverage wants
                     // negative distances inside, hence the minus. A start of 0 has the normal (1,
                     // 0), so points to the right are inside.
                     float a = edgeCoverage(-(dx * startNormal.x + dy * startNormal.y) * k);
                     float b = edgeCoverage(-(dx * endNormal.x + dy * endNormal.y) * k);
                     float angular = convex ? std::min(a, b) : std::max(a, b);
                     return std::min(radial, angular);
                 },
                 paint);
}

void Painter::fillPolygon(std::span<const Vec2> points, const Paint& paint)
{
    // Fewer than three points enclose no area.
    if (points.size() < 3)
        return;
    fillOutlines({std::vector<Vec2>(points.begin(), points.end())}, paint);
}

void Painter::fillContours(const std::vector<std::vector<Vec2>>& contours, const Paint& paint)
{
    fillOutlines(contours, paint);
}

// Lists the corners clockwise, outer and inner by turns, beginning with an outer one that points
// up when the rotation is 0.
std::vector<Vec2> Painter::starOutline(Vec2 centre, float outerRadius, float innerRadius, int points,
                                       float rotationDegrees)
{
    std::vector<Vec2> outline;
    points = std::max(points, 2);
    for (int i = 0; i < points * 2; ++i) {
        float radius = i % 2 == 0 ? outerRadius : innerRadius;
        // Two corners per point, so the step is 180 / points degrees: a five-pointed star has 10
        // corners 36 degrees apart.
        Vec2 direction = clockDirection(rotationDegrees + 180.0f * static_cast<float>(i) / static_cast<float>(points));
        outline.push_back(centre + direction * radius);
    }
    return outline;
}

std::vector<Vec2> Painter::heartOutline(Vec2 centre, float width)
{
    // The classic heart curve: 32 units wide, from y = -17 (tip) to about 12 (lobes), y up.
    constexpr int kSteps = 160;
    constexpr float kTopY = 11.9f;
    constexpr float kBottomY = -17.0f;
    float scale = width / 32.0f;
    float middle = (kTopY + kBottomY) * 0.5f;
    std::vector<Vec2> outline;
    for (int i = 0; i < kSteps; ++i) {
        float t = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSteps;
        float s = std::sin(t);
        float x = 16.0f * s * s * s;
        float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
        // Taking off the middle, -2.55, centres the heart's height on the given point, and the
        // minus turns the curve to y down. At width 64 the scale is 2, so the tip lands (17 -
        // 2.55) * 2 = 28.9 below the centre.
        outline.push_back({centre.x + x * scale, centre.y - (y - middle) * scale});
    }
    return outline;
}

void Painter::fillStar(Vec2 centre, float outerRadius, float innerRadius, int points, const Paint& paint,
                       float rotationDegrees)
{
    fillOutlines({starOutline(centre, outerRadius, innerRadius, points, rotationDegrees)}, paint);
}

void Painter::fillHeart(Vec2 centre, float width, const Paint& paint)
{
    fillOutlines({heartOutline(centre, width)}, paint);
}

void Painter::strokeLine(Vec2 from, Vec2 to, float width, const Paint& paint, LineCap cap)
{
    float half = width * 0.5f;
    if (half <= 0)
        return;
    Bounds bounds{std::min(from.x, to.x) - half, std::min(from.y, to.y) - half, std::max(from.x, to.x) + half,
                  std::max(from.y, to.y) + half};
    float k = pixelsPerUnitAlong_;
    // The distance to the segment also reaches half a width past each end, which forms the round
    // caps. A line of no length becomes a dot.
    if (cap == LineCap::Round) {
        fillCoverage(bounds, [=](float x, float y) { return bandCoverage(segmentDistance(x, y, from, to) * k, half * k); },
                     paint);
        return;
    }
    Vec2 d = to - from;
    float length = d.length();
    // Without a length there is no direction to align a flat cap to, so nothing is painted.
    if (length <= 0)
        return;
    Vec2 along = d * (1.0f / length);
    Vec2 middle = (from + to) * 0.5f;
    fillCoverage(bounds,
                 [=](float x, float y) {
                     float px = x - middle.x;
                     float py = y - middle.y;
                     // Turns the point into the line's own frame, u along it and v across it, and
                     // measures a box with square ends. For (0, 0) to (10, 0) with width 2, the
                     // point (10, 0) has u = 0 and v = -1, so the line ends there, half covered.
                     float u = std::abs(px * along.x + py * along.y) - length * 0.5f;
                     float v = std::abs(-px * along.y + py * along.x) - half;
                     float outside = distanceOf(std::max(u, 0.0f), std::max(v, 0.0f));
                     return edgeCoverage((outside + std::min(std::max(u, v), 0.0f)) * k);
                 },
                 paint);
}

void Painter::strokePolyline(std::span<const Vec2> points, float width, const Paint& paint, bool closed)
{
    float half = width * 0.5f;
    if (points.empty() || half <= 0)
        return;
    std::vector<Vec2> path(points.begin(), points.end());
    // With two points the closing segment would only retrace the first.
    if (closed && path.size() > 2)
        path.push_back(path.front());
    Bounds bounds{1e9f, 1e9f, -1e9f, -1e9f};
    for (Vec2 p : path) {
        bounds = {std::min(bounds.x0, p.x - half), std::min(bounds.y0, p.y - half), std::max(bounds.x1, p.x + half),
                  std::max(bounds.y1, p.y + half)};
    }
    float k = pixelsPerUnitAlong_;
    // One pass over the union of the segments, so joints are not painted twice.
    fillCoverage(bounds,
                 [path = std::move(path), half, k](float x, float y) {
                     float nearest = 1e9f;
                     // A single point has no segment for the loop below, so it is painted as a
                     // dot.
                     if (path.size() == 1)
                         nearest = distanceOf(x - path[0].x, y - path[0].y);
                     // Runs for each sampled point over the whole path, so the cost grows with the
                     // box's area times the number of segments.
                     for (std::size_t i = 0; i + 1 < path.size(); ++i)
                         nearest = std::min(nearest, segmentDistance(x, y, path[i], path[i + 1]));
                     return bandCoverage(nearest * k, half * k);
                 },
                 paint);
}

// The stroke straddles the radius: radius 10 and width 4 give a ring from 8 to 12. A width of
// twice the radius or more closes the hole and fills the disc.
void Painter::strokeCircle(Vec2 centre, float radius, float width, const Paint& paint)
{
    fillRing(centre, radius - width * 0.5f, radius + width * 0.5f, paint);
}

// The absolute distance turns the box into a band around its outline, half the width inside and
// half outside. Outer corners come out rounded by half the width even at radius 0.
void Painter::strokeRoundedRect(PixelRect rect, float radius, float width, const Paint& paint)
{
    float half = width * 0.5f;
    if (half <= 0)
        return;
    float k = pixelsPerUnitAlong_;
    fillCoverage({rect.x - half, rect.y - half, rect.x + rect.width + half, rect.y + rect.height + half},
                 [=](float x, float y) { return bandCoverage(std::abs(roundedBoxDistance(x, y, rect, radius)) * k, half * k); },
                 paint);
}

void Painter::drawBitmap(const Bitmap& source, PixelRect destination, float opacity)
{
    if (source.width <= 0 || source.height <= 0 || destination.width <= 0 || destination.height <= 0)
        return;
    opacity = std::clamp(opacity, 0.0f, 1.0f);
    Bounds bounds{destination.x, destination.y, destination.x + destination.width, destination.y + destination.height};
    // Sampled in pixels: the destination scaled to the bitmap's pixels.
    Vec2 topLeft = toPixels({destination.x, destination.y});
    Vec2 extent = toPixels({destination.width, destination.height});
    PixelRect target{topLeft.x, topLeft.y, extent.x, extent.y};
    // Source pixels per target pixel: above 1 the bitmap is shrunk, below 1 it is enlarged.
    float scaleX = static_cast<float>(source.width) / target.width;
    float scaleY = static_cast<float>(source.height) / target.height;
    auto texel = [&source](int x, int y) {
        // Repeats the border pixels, so samples near an edge do not fade towards nothing.
        x = std::clamp(x, 0, source.width - 1);
        y = std::clamp(y, 0, source.height - 1);
        return unpackPremultiplied(source.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(source.width) +
                                                 static_cast<std::size_t>(x)]);
    };
    // Bilinear sample at a pixel centre of the target; transparent outside the destination.
    auto sample = [=](float cx, float cy) -> PremultipliedColor {
        if (cx < target.x || cy < target.y || cx > target.x + target.width || cy > target.y + target.height)
            return {};
        // Pixel centres lie at halves in both bitmaps, hence the 0.5. For a source 2 wide over 4
        // pixels, the first centre 0.5 gives 0.25 - 0.5 = -0.25, so ix is -1 and both neighbours
        // clamp to column 0.
        float sx = (cx - target.x) * scaleX - 0.5f;
        float sy = (cy - target.y) * scaleY - 0.5f;
        int ix = static_cast<int>(std::floor(sx));
        int iy = static_cast<int>(std::floor(sy));
        float fx = sx - static_cast<float>(ix);
        float fy = sy - static_cast<float>(iy);
        PremultipliedColor c00 = texel(ix, iy), c10 = texel(ix + 1, iy), c01 = texel(ix, iy + 1), c11 = texel(ix + 1, iy + 1);
        auto mix = [&](float a, float b, float c, float d) {
            // Blends across, then down. The inputs are premultiplied, so scaling each part by the
            // opacity fades the whole colour.
            return ((a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy) * opacity;
        };
        return {mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g), mix(c00.b, c10.b, c01.b, c11.b),
                mix(c00.a, c10.a, c01.a, c11.a)};
    };
    Vec2 perUnit = pixelsPerUnit_;
    // Coverage functions are asked in units but sample works in pixels, so the point is scaled
    // first. The bitmap's own alpha shapes the shadow.
    castShadow(bounds, [&](float x, float y) { return sample(x * perUnit.x, y * perUnit.y).a; });
    // Used only for its clipped box; it is not rasterised, as sample already returns nothing
    // outside the destination.
    CoverageMask area = maskFor(bounds, {}, 0);
    const PixelBox& box = area.region();
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x)
            blendPixel(x, y, sample(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
    }
}

} // namespace engine
