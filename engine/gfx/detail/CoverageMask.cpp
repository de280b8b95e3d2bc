/*
 * Turns a shape into per-pixel coverage, stored row by row for one region of the bitmap. A shape
 * comes either as a function sampled once at each pixel centre, or as outlines, whose spans are
 * gathered along scan lines into a row buffer and then written out. Both ways overwrite the whole
 * region, so blur has to come after them. It works in place, and whatever would spread past the
 * region is lost, so the region needs a margin for it.
 */
#include "engine/gfx/detail/CoverageMask.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Each scan line adds at most 1/16 to a pixel, so edges that are nearly horizontal come out in
// steps of a sixteenth.
constexpr int kRowSamples = 16;

// Adds `weight` times the covered length of [from, to) to each pixel of a row.
void addSpan(std::vector<float>& row, float from, float to, float weight)
{
    float width = static_cast<float>(row.size());
    from = std::clamp(from, 0.0f, width);
    to = std::clamp(to, 0.0f, width);
    if (to <= from)
        return;
    int first = static_cast<int>(from);
    int last = static_cast<int>(to);
    if (first == last) {
        row[static_cast<std::size_t>(first)] += (to - from) * weight;
        return;
    }
    // The end pixels get their covered part and those between get the full weight: a span from
    // 1.25 to 3.5 gives pixel 1 0.75, pixel 2 1 and pixel 3 0.5 times the weight.
    row[static_cast<std::size_t>(first)] += (static_cast<float>(first + 1) - from) * weight;
    for (int i = first + 1; i < last; ++i)
        row[static_cast<std::size_t>(i)] += weight;
    // A span clamped to the right end has last equal to the row's size, one past its final pixel,
    // where its share would be zero anyway.
    if (last < static_cast<int>(row.size()))
        row[static_cast<std::size_t>(last)] += (to - static_cast<float>(last)) * weight;
}

} // namespace

CoverageMask::CoverageMask(PixelBox region)
    : region_(region)
{
    // A reversed box would give a negative size, which becomes huge as a size_t; the zero box
    // makes an empty mask whose loops never run.
    if (region_.empty())
        region_ = {};
    width_ = static_cast<std::size_t>(region_.x1 - region_.x0);
    values_.assign(width_ * static_cast<std::size_t>(region_.y1 - region_.y0), 0.0f);
}

void CoverageMask::rasterise(const std::function<float(float x, float y)>& coverage, Vec2 shift, Vec2 unitsPerPixel)
{
    for (int y = region_.y0; y < region_.y1; ++y) {
        // Goes back from the pixel's centre to the unmoved shape. For pixel 10, a shift of 4 and
        // half a unit a pixel, the function is asked at (10.5 - 4) * 0.5 = 3.25.
        float py = (static_cast<float>(y) + 0.5f - shift.y) * unitsPerPixel.y;
        for (int x = region_.x0; x < region_.x1; ++x) {
            float px = (static_cast<float>(x) + 0.5f - shift.x) * unitsPerPixel.x;
            values_[index(x, y)] = std::clamp(coverage(px, py), 0.0f, 1.0f);
        }
    }
}

void CoverageMask::rasterise(const std::vector<std::vector<Vec2>>& contours, Vec2 shift)
{
    struct Edge {
        float x0, y0, x1, y1;
    };
    std::vector<Edge> edges;
    for (const auto& contour : contours) {
        for (std::size_t i = 0; i < contour.size(); ++i) {
            Vec2 a = contour[i] + shift;
            Vec2 b = contour[(i + 1) % contour.size()] + shift;
            // A horizontal edge never meets a scan line under the half-open test below, so it is
            // left out. The modulo above joins the last point to the first, so outlines need not
            // repeat it.
            if (a.y != b.y)
                edges.push_back({a.x, a.y, b.x, b.y});
        }
    }
    std::vector<float> row(width_);
    std::vector<float> crossings;
    const float weight = 1.0f / kRowSamples;
    for (int y = region_.y0; y < region_.y1; ++y) {
        std::fill(row.begin(), row.end(), 0.0f);
        for (int sample = 0; sample < kRowSamples; ++sample) {
            // Scan lines run through the middle of each sixteenth: for row 10 from 10.03125 to
            // 10.96875.
            float sy = static_cast<float>(y) + (static_cast<float>(sample) + 0.5f) * weight;
            crossings.clear();
            for (const Edge& e : edges) {
                // Half-open in y, so a vertex shared by two edges counts once.
                bool down = e.y0 <= sy && sy < e.y1;
                bool up = e.y1 <= sy && sy < e.y0;
                if (down || up)
                    crossings.push_back(e.x0 + (sy - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0));
            }
            std::sort(crossings.begin(), crossings.end());
            // Sorted crossings pair up as entering and leaving, which is the even-odd rule. With
            // crossings at 2, 4, 6 and 8 the spans 2 to 4 and 6 to 8 are filled and the hole
            // between stays empty.
            for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
                addSpan(row, crossings[i] - static_cast<float>(region_.x0),
                        crossings[i + 1] - static_cast<float>(region_.x0), weight);
            }
        }
        for (std::size_t i = 0; i < width_; ++i)
            values_[index(region_.x0, y) + i] = std::min(row[i], 1.0f);
    }
}

void CoverageMask::blur(float radius)
{
    // Three box passes of width w give a gaussian of variance 3 * (w^2 - 1) / 12.
    int box = static_cast<int>(std::lround(radius / 1.5f));
    // The box is the half width of the window: radius 6 gives 4, a window of 9 pixels and a
    // variance of 20, so a deviation near 4.5. A radius under 0.75 rounds to 0 and leaves the mask
    // as it is.
    if (box < 1 || values_.empty())
        return;
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(box, true);
        boxPass(box, false);
    }
}

void CoverageMask::boxPass(int radius, bool horizontal)
{
    int width = region_.x1 - region_.x0;
    int height = region_.y1 - region_.y0;
    int lines = horizontal ? height : width;
    int length = horizontal ? width : height;
    // The line is copied first because results overwrite the mask while the running sum still
    // needs the old values.
    std::vector<float> line(static_cast<std::size_t>(length));
    auto slot = [&](int lineIndex, int position) -> float& {
        int x = horizontal ? position : lineIndex;
        int y = horizontal ? lineIndex : position;
        return values_[static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x)];
    };
    float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        for (int p = 0; p < length; ++p)
            line[static_cast<std::size_t>(p)] = slot(l, p);
        // Running sum with zero outside the region.
        float sum = 0;
        for (int p = 0; p <= radius && p < length; ++p)
            sum += line[static_cast<std::size_t>(p)];
        for (int p = 0; p < length; ++p) {
            slot(l, p) = sum * scale;
            // After writing p, the window slides to p + 1: one value enters on the right and one
            // leaves on the left, so the cost per pixel doesn't grow with the radius.
            int entering = p + radius + 1;
            int leaving = p - radius;
            if (entering < length)
                sum += line[static_cast<std::size_t>(entering)];
            if (leaving >= 0)
                sum -= line[static_cast<std::size_t>(leaving)];
        }
    }
}

} // namespace engine
