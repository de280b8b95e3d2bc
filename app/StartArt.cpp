#include "app/StartArt.h"

#include "engine/gfx/SpriteLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace app {

namespace {

struct Rgb {
    float r, g, b;
};

std::uint32_t pack(Rgb color, float alpha)
{
    auto channel = [](float value) { return static_cast<std::uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return channel(color.r) | channel(color.g) << 8 | channel(color.b) << 16 | channel(alpha) << 24;
}

Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Deep violet at the top to warm rose at the bottom; drawn stretched over the screen.
engine::Bitmap backgroundGradient()
{
    engine::Bitmap bitmap{90, 160, {}};
    bitmap.pixels.resize(static_cast<std::size_t>(bitmap.width * bitmap.height));
    const Rgb top{0.24f, 0.12f, 0.45f};
    const Rgb middle{0.55f, 0.23f, 0.62f};
    const Rgb bottom{0.98f, 0.55f, 0.52f};
    for (int y = 0; y < bitmap.height; ++y) {
        float t = static_cast<float>(y) / static_cast<float>(bitmap.height - 1);
        Rgb row = t < 0.5f ? mix(top, middle, t * 2) : mix(middle, bottom, t * 2 - 1);
        for (int x = 0; x < bitmap.width; ++x)
            bitmap.pixels[static_cast<std::size_t>(y * bitmap.width + x)] = pack(row, 1);
    }
    return bitmap;
}

// A gold coin with a darker rim and a light upper-left shine, anti-aliased edge.
engine::Bitmap coin()
{
    constexpr int kSize = 128;
    engine::Bitmap bitmap{kSize, kSize, {}};
    bitmap.pixels.resize(kSize * kSize);
    const Rgb rim{0.80f, 0.52f, 0.08f};
    const Rgb face{1.00f, 0.80f, 0.20f};
    const Rgb shine{1.00f, 0.95f, 0.70f};
    const float centre = kSize / 2.0f;
    const float radius = centre - 2;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float dx = static_cast<float>(x) + 0.5f - centre;
            float dy = static_cast<float>(y) + 0.5f - centre;
            float distance = std::sqrt(dx * dx + dy * dy);
            float alpha = std::clamp(radius - distance + 0.5f, 0.0f, 1.0f);
            Rgb color = distance > radius * 0.82f ? rim : face;
            float glow = std::clamp(1.0f - std::hypot(dx + radius * 0.35f, dy + radius * 0.35f) / (radius * 0.6f), 0.0f, 1.0f);
            color = mix(color, shine, glow * 0.8f);
            bitmap.pixels[static_cast<std::size_t>(y * kSize + x)] = pack(color, alpha);
        }
    }
    return bitmap;
}

} // namespace

void registerStartArt(engine::SpriteLibrary& sprites)
{
    sprites.define("start/background", backgroundGradient);
    sprites.define("start/coin", coin);
}

} // namespace app
