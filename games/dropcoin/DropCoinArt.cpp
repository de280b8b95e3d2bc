#include "games/dropcoin/DropCoinArt.h"

#include "engine/gfx/Painter.h"
#include "shell/art/ArtKit.h"

#include <array>

namespace DropGame::art {

using engine::Bitmap;
using engine::Color;
using engine::Paint;
using engine::Painter;
using engine::Vec2;
using shell::art::hex;
using shell::art::verticalStops;

namespace {

constexpr float kBoardWidth = 584;
constexpr float kBoardHeight = 752;
constexpr float kRail = 12;       // side rails and floor, pixels
constexpr float kSlotTop = 610;   // where the slot bins start, from the top
constexpr float kGrooveY = 30;    // the slide groove's centre line
constexpr float kGrooveInset = 74; // from either side: the coin's centre turns about here
constexpr float kArrowLength = 20; // an arrow's tip past the groove's end

// A gold bar lit from the left, for the rails.
Paint railPaint(float left, float right)
{
    return Paint::linear({left, 0}, {right, 0},
                         {{0, hex(0xa8610a)}, {0.35f, hex(0xffe68a)}, {0.6f, hex(0xf5b82a)}, {1, hex(0x8a4a06)}});
}

} // namespace

Bitmap board()
{
    Bitmap art = Painter::canvas(static_cast<int>(kBoardWidth), static_cast<int>(kBoardHeight));
    Painter painter(art);
    float w = kBoardWidth;
    float h = kBoardHeight;
    // Back panel: deep blue, lighter behind the pins, with a faint lattice of light lines.
    painter.setShadow({0, 10}, Color{0, 0, 0, 0.5f}, 16);
    painter.fillRoundedRect({0, 0, w, h}, 22, hex(0x0d0a3a));
    painter.clearShadow();
    painter.fillRoundedRect({kRail, 0, w - 2 * kRail, h - kRail}, 16,
                            verticalStops(0, h, {{0, hex(0x2b1f86)}, {0.55f, hex(0x1c1466)}, {1, hex(0x0f0b44)}}));
    painter.fillRect({kRail, 60, w - 2 * kRail, kSlotTop - 60},
                     Paint::radial({w / 2, 320}, 360, Color{0.55f, 0.65f, 1, 0.16f}, Color{0.55f, 0.65f, 1, 0}));
    for (float x = kRail + 35; x < w - kRail; x += 70)
        painter.strokeLine({x, 60}, {x, kSlotTop - 8}, 1, Color{1, 1, 1, 0.04f}, engine::LineCap::Butt);
    // The slot bay: darker, with a lip of light along its top.
    painter.fillRect({kRail, kSlotTop, w - 2 * kRail, h - kRail - kSlotTop},
                     Paint::vertical(kSlotTop, h - kRail, hex(0x0a0830), hex(0x1a0f52)));
    painter.fillRect({kRail, kSlotTop - 2, w - 2 * kRail, 3}, Color{1, 0.85f, 0.4f, 0.35f});
    // The groove the coin slides in, with an arrow at either end.
    float grooveLeft = kGrooveInset;
    float grooveRight = w - kGrooveInset;
    painter.fillRoundedRect({grooveLeft, kGrooveY - 6, grooveRight - grooveLeft, 12}, 6, hex(0x07052a));
    painter.strokeRoundedRect({grooveLeft, kGrooveY - 6, grooveRight - grooveLeft, 12}, 6, 1.5f, Color{1, 1, 1, 0.18f});
    for (int side = 0; side < 2; ++side) {
        float tip = side == 0 ? grooveLeft - kArrowLength : grooveRight + kArrowLength;
        float back = side == 0 ? grooveLeft - 6 : grooveRight + 6;
        std::array<Vec2, 3> arrow{Vec2{tip, kGrooveY}, Vec2{back, kGrooveY - 9}, Vec2{back, kGrooveY + 9}};
        painter.fillPolygon(arrow, hex(0xffd45a));
    }
    // Rails and floor, gold, drawn last so they frame everything.
    painter.fillRoundedRect({0, 0, kRail, h}, kRail / 2, railPaint(0, kRail));
    painter.fillRoundedRect({w - kRail, 0, kRail, h}, kRail / 2, railPaint(w - kRail, w));
    painter.fillRoundedRect({0, h - kRail, w, kRail}, kRail / 2,
                            Paint::vertical(h - kRail, h, hex(0xffe68a), hex(0x9a5a08)));
    return art;
}

GrooveArrowTips grooveArrowTips()
{
    return {kGrooveInset - kArrowLength, kBoardWidth - kGrooveInset + kArrowLength, kGrooveY};
}

Bitmap pin()
{
    Bitmap art = Painter::canvas(20, 20);
    Painter painter(art);
    Vec2 c{10, 9.5f};
    painter.setShadow({0, 1.5f}, Color{0, 0, 0, 0.55f}, 2);
    painter.fillCircle(c, 8, hex(0x8a4a06));
    painter.clearShadow();
    painter.fillCircle(c, 7,
                       Paint::radial({c.x - 2.5f, c.y - 2.5f}, 9, {{0, hex(0xffffff)}, {0.3f, hex(0xffe27a)}, {1, hex(0xc77d0a)}}));
    return art;
}

Bitmap divider()
{
    Bitmap art = Painter::canvas(12, 134);
    Painter painter(art);
    painter.fillRoundedRect({1, 1, 10, 133}, 5, Paint::linear({1, 0}, {11, 0},
                                                              {{0, hex(0xa8610a)}, {0.4f, hex(0xffe68a)}, {1, hex(0x8a4a06)}}));
    painter.fillCircle({6, 6}, 5, Paint::radial({4.5f, 4.5f}, 6, hex(0xffffff), hex(0xf5b82a)));
    return art;
}

Bitmap bin()
{
    Bitmap art = Painter::canvas(112, 130);
    Painter painter(art);
    painter.fillRect({0, 0, 112, 130}, Paint::vertical(0, 130, Color{1, 1, 1, 0.22f}, Color{1, 1, 1, 0.75f}));
    painter.fillRect({0, 126, 112, 4}, Color{1, 1, 1, 0.85f});
    return art;
}

Bitmap coin()
{
    Bitmap art = Painter::canvas(52, 52);
    Painter painter(art);
    shell::art::coin(painter, {26, 25}, 24);
    return art;
}
} // namespace DropGame::art
