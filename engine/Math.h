#pragma once
// Small value types shared by the runtime: 2D vectors in logical pixels (y up) and RGBA colours in 0..1.

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
    [[nodiscard]] float length() const { return std::sqrt(x * x + y * y); }
};

// A counter-clockwise rotation by a number of degrees, as its cosine and sine: kept by what turns
// many points by one angle, so the angle's trigonometry is done once.
struct Turn {
    float cosine = 1;
    float sine = 0;
    [[nodiscard]] static Turn of(float degrees)
    {
        float radians = degrees * 3.14159265358979f / 180.0f;
        return {std::cos(radians), std::sin(radians)};
    }
};

[[nodiscard]] inline Vec2 rotated(Vec2 v, Turn turn)
{
    return {v.x * turn.cosine - v.y * turn.sine, v.x * turn.sine + v.y * turn.cosine};
}

// Rotates v by `degrees` counter-clockwise.
[[nodiscard]] inline Vec2 rotated(Vec2 v, float degrees) { return rotated(v, Turn::of(degrees)); }

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace engine
