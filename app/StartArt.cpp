#include "app/StartArt.h"

#include "engine/gfx/Painter.h"
#include "engine/gfx/SpriteLibrary.h"

namespace app {

namespace {

using engine::Color;
using engine::Paint;
using engine::Painter;

// Deep violet at the top through plum to warm rose at the bottom; drawn stretched over the screen.
engine::Bitmap backgroundGradient()
{
    engine::Bitmap bitmap = Painter::canvas(180, 320);
    Painter painter(bitmap);
    painter.fillRect({0, 0, 180, 320}, Paint::linear({0, 0}, {0, 320},
        {{0, Color{0.20f, 0.10f, 0.40f, 1}}, {0.55f, Color{0.55f, 0.23f, 0.62f, 1}}, {1, Color{0.98f, 0.56f, 0.52f, 1}}}));
    // A soft light behind the coin.
    painter.fillCircle({90, 110}, 80, Paint::radial({90, 110}, 80, Color{1, 0.85f, 0.65f, 0.35f}, Color{1, 0.85f, 0.65f, 0}));
    return bitmap;
}

// A gold coin: a darker rim, a raised face lit from the upper left, a star stamped in the middle.
engine::Bitmap coin()
{
    constexpr float kSize = 128;
    constexpr engine::Vec2 kCentre{kSize / 2, kSize / 2};
    engine::Bitmap bitmap = Painter::canvas(static_cast<int>(kSize), static_cast<int>(kSize));
    Painter painter(bitmap);
    painter.setShadow({0, 3}, Color{0.25f, 0.1f, 0, 0.35f}, 4);
    painter.fillCircle(kCentre, 58, Paint::linear({20, 10}, {108, 118}, Color{0.95f, 0.66f, 0.12f, 1}, Color{0.70f, 0.42f, 0.05f, 1}));
    painter.clearShadow();
    painter.fillCircle(kCentre, 47, Paint::radial({48, 44}, 64, Color{1, 0.93f, 0.55f, 1}, Color{0.98f, 0.72f, 0.16f, 1}));
    painter.strokeCircle(kCentre, 47, 2, Color{0.78f, 0.50f, 0.08f, 0.8f});
    painter.fillStar(kCentre, 26, 11, 5, Color{0.86f, 0.58f, 0.10f, 0.9f});
    painter.fillEllipse({44, 38}, {14, 8}, Color{1, 1, 1, 0.35f});
    return bitmap;
}

} // namespace

void registerStartArt(engine::SpriteLibrary& sprites)
{
    // Stretched over the screen, a gradient looks the same: it is painted at most at its own size.
    sprites.define("start/background", backgroundGradient, engine::SpriteLibrary::Sizes::UpToOwn);
    sprites.define("start/coin", coin);
}

} // namespace app
