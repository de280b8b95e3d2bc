/*
 * Turns a colour or a gradient into the premultiplied colour at a point. The factories store the
 * geometry and hand their stops to setStops, which sorts, clamps and premultiplies them.
 * premultipliedAt then reduces a point to one number along the gradient, and stopsAt blends the
 * two stops around it. Sampling reads the first and last stop without a check, so setStops has to
 * run first.
 */
#include "engine/gfx/Paint.h"

#include <algorithm>
#include <cmath>

namespace engine {

PremultipliedColor premultiply(Color color)
{
    float a = std::clamp(color.a, 0.0f, 1.0f);
    return {std::clamp(color.r, 0.0f, 1.0f) * a, std::clamp(color.g, 0.0f, 1.0f) * a,
            std::clamp(color.b, 0.0f, 1.0f) * a, a};
}

Paint::Paint(Color color)
{
    setStops({{0, color}});
}

Paint Paint::linear(Vec2 from, Vec2 to, Color fromColor, Color toColor)
{
    return linear(from, to, {{0, fromColor}, {1, toColor}});
}

Paint Paint::linear(Vec2 from, Vec2 to, std::vector<GradientStop> stops)
{
    Paint paint;
    paint.kind_ = Kind::Linear;
    paint.origin_ = from;
    Vec2 direction = to - from;
    float lengthSquared = direction.x * direction.x + direction.y * direction.y;
    // Dividing by the squared length makes the dot product in premultipliedAt run from 0 to 1: (0,
    // 0) to (10, 0) gives the axis (0.1, 0), so x = 5 yields 0.5. Coinciding ends give a zero axis
    // and so the first stop's colour everywhere.
    paint.axis_ = lengthSquared > 0 ? direction * (1.0f / lengthSquared) : Vec2{};
    paint.setStops(std::move(stops));
    return paint;
}

Paint Paint::vertical(float top, float bottom, Color topColor, Color bottomColor)
{
    return linear({0, top}, {0, bottom}, topColor, bottomColor);
}

Paint Paint::radial(Vec2 centre, float radius, Color centreColor, Color edgeColor)
{
    return radial(centre, radius, {{0, centreColor}, {1, edgeColor}});
}

Paint Paint::radial(Vec2 centre, float radius, std::vector<GradientStop> stops)
{
    Paint paint;
    paint.kind_ = Kind::Radial;
    paint.origin_ = centre;
    // Keeps the division by radius_ finite.
    paint.radius_ = std::max(radius, 1e-3f);
    paint.setStops(std::move(stops));
    return paint;
}

void Paint::setStops(std::vector<GradientStop> stops)
{
    if (stops.empty())
        stops.push_back({0, Color{0, 0, 0, 0}});
    // Stable, so two stops at one offset keep the caller's order and make a hard edge.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const GradientStop& a, const GradientStop& b) { return a.offset < b.offset; });
    offsets_.clear();
    colors_.clear();
    for (const GradientStop& stop : stops) {
        offsets_.push_back(std::clamp(stop.offset, 0.0f, 1.0f));
        colors_.push_back(premultiply(stop.color));
    }
}

PremultipliedColor Paint::stopsAt(float t) const
{
    if (t <= offsets_.front())
        return colors_.front();
    if (t >= offsets_.back())
        return colors_.back();
    std::size_t upper = 1;
    // With offsets 0, 0.5, 1 and t = 0.75, upper ends at 2 and f is 0.5.
    while (upper < offsets_.size() && offsets_[upper] < t)
        ++upper;
    float span = offsets_[upper] - offsets_[upper - 1];
    float f = span > 0 ? (t - offsets_[upper - 1]) / span : 1.0f;
    const PremultipliedColor& a = colors_[upper - 1];
    const PremultipliedColor& b = colors_[upper];
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

PremultipliedColor Paint::premultipliedAt(float x, float y) const
{
    switch (kind_) {
    case Kind::Solid:
        return colors_.front();
    case Kind::Linear:
        return stopsAt((x - origin_.x) * axis_.x + (y - origin_.y) * axis_.y);
    case Kind::Radial:
        return stopsAt(std::sqrt((x - origin_.x) * (x - origin_.x) + (y - origin_.y) * (y - origin_.y)) / radius_);
    }
    return colors_.front();
}

} // namespace engine
