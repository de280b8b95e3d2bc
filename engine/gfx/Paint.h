#pragma once
// What a Painter fills a shape with: one colour, or a linear or radial gradient through colour stops.
// Coordinates are the bitmap's pixels (origin top-left, y down). Gradients blend their stops with
// premultiplied alpha, so a stop fading to transparent never darkens the colour next to it.

#include "engine/Math.h"

#include <vector>

namespace engine {

struct GradientStop {
    float offset = 0; // 0..1 along the gradient
    Color color;
};

// A colour with its red, green and blue already multiplied by its alpha.
struct PremultipliedColor {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
};

class Paint {
public:
    enum class Kind { Solid, Linear, Radial };

    // Implicit on purpose: painter.fillCircle(centre, 20, Color{1, 0, 0, 1}) reads naturally.
    Paint(Color color); // NOLINT(google-explicit-constructor)

    static Paint linear(Vec2 from, Vec2 to, Color fromColor, Color toColor);
    static Paint linear(Vec2 from, Vec2 to, std::vector<GradientStop> stops);
    // Top-to-bottom gradient between two rows of pixels, the usual fill of a button or a panel.
    static Paint vertical(float top, float bottom, Color topColor, Color bottomColor);
    static Paint radial(Vec2 centre, float radius, Color centreColor, Color edgeColor);
    static Paint radial(Vec2 centre, float radius, std::vector<GradientStop> stops);

    // The colour at a point, premultiplied for compositing.
    [[nodiscard]] PremultipliedColor premultipliedAt(float x, float y) const;
    // Whether the colour is the same all along each row: a solid colour, or a gradient from top to
    // bottom (the usual background and panel), which a painter then works out once a row.
    [[nodiscard]] bool sameAlongRows() const { return kind_ == Kind::Solid || (kind_ == Kind::Linear && axis_.x == 0); }

private:
    Paint() = default;
    [[nodiscard]] PremultipliedColor stopsAt(float t) const;
    void setStops(std::vector<GradientStop> stops);

    Kind kind_ = Kind::Solid;
    std::vector<float> offsets_;
    std::vector<PremultipliedColor> colors_;
    Vec2 origin_;
    Vec2 axis_;        // linear: from -> to divided by its squared length
    float radius_ = 1; // radial
};

[[nodiscard]] PremultipliedColor premultiply(Color color);

} // namespace engine
