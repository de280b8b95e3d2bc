/*
 * Paints each slot machine sprite from shapes and gradients and returns it as a fresh bitmap; no
 * function keeps state or needs another to have run first. The backdrop and the cabinet both get
 * their openings from windowsIn, which turns the shared scene geometry into pixels of the bitmap
 * at hand, so holes and frame can line up in the scene. The layers shown inside a reel window
 * start from windowCanvas and so share one size. Later fills cover earlier ones, which makes their
 * order part of the picture.
 */
#include "games/slots/SlotArt.h"

#include "shell/art/ArtKit.h"
#include "shell/art/UiArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace SlotMachine::art {

using namespace shell::art;

using engine::Bitmap;
using engine::Color;
using engine::Paint;
using engine::Painter;
using engine::PixelRect;
using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kCabinetWidth = 620;
constexpr float kCabinetHeight = 330;
constexpr float kWindowRadius = 18;

// A rounded rectangle as a closed outline, for shapes with holes.
std::vector<Vec2> roundedOutline(PixelRect rect, float radius)
{
    // Walks the corners clockwise on screen from the top right, nine points to a quarter turn, 36
    // in all; the straight sides join one arc's end to the next one's start. The radius must not
    // exceed half the shorter side, or the arcs cross.
    std::vector<Vec2> points;
    const std::array<Vec2, 4> corners{Vec2{rect.x + rect.width - radius, rect.y + radius},
                                      Vec2{rect.x + rect.width - radius, rect.y + rect.height - radius},
                                      Vec2{rect.x + radius, rect.y + rect.height - radius},
                                      Vec2{rect.x + radius, rect.y + radius}};
    for (int corner = 0; corner < 4; ++corner) {
        float start = -kPi / 2 + static_cast<float>(corner) * kPi / 2;
        for (int i = 0; i <= 8; ++i) {
            float a = start + kPi / 2 * static_cast<float>(i) / 8;
            points.push_back({corners[static_cast<std::size_t>(corner)].x + radius * std::cos(a),
                              corners[static_cast<std::size_t>(corner)].y + radius * std::sin(a)});
        }
    }
    return points;
}

// The window rectangles in the pixels of a bitmap whose top-left sits at scene point `origin`.
std::array<PixelRect, 3> windowsIn(Vec2 origin)
{
    // Scene y points up and pixel y down, so y is measured from the origin down to the window's
    // top edge. With the backdrop's origin (-360, 640) the first window gets x = -180 - 78 + 360 =
    // 102 and y = 640 - (190 + 118) = 332.
    std::array<PixelRect, 3> windows{};
    for (std::size_t i = 0; i < 3; ++i) {
        windows[i] = {kReelWindowX[i] - kReelWindowWidth / 2 - origin.x,
                      origin.y - (kReelWindowY + kReelWindowHeight / 2), kReelWindowWidth, kReelWindowHeight};
    }
    return windows;
}

// A transparent bitmap the size of one reel window.
Bitmap windowCanvas()
{
    return Painter::canvas(static_cast<int>(kReelWindowWidth), static_cast<int>(kReelWindowHeight));
}

// Erases in place, so whatever the holes must go through has to be painted before this call.
void cutHoles(Bitmap& art, const std::array<PixelRect, 3>& holes)
{
    Painter painter(art);
    for (const PixelRect& hole : holes)
        painter.eraseRoundedRect(hole, kWindowRadius);
}

} // namespace

Bitmap slotBackdrop()
{
    Bitmap art = background(hex(0xff4f9a), hex(0x3a0636));
    cutHoles(art, windowsIn({-360, 640}));
    return art;
}

Bitmap slotReelBack()
{
    Bitmap art = windowCanvas();
    Painter painter(art);
    float fh = kReelWindowHeight;
    painter.fillRect({0, 0, kReelWindowWidth, fh},
                     verticalStops(0, fh, {{0, hex(0xb9bccb)}, {0.3f, hex(0xffffff)}, {0.7f, hex(0xffffff)}, {1, hex(0xb9bccb)}}));
    return art;
}

Bitmap slotWindowShade()
{
    Bitmap art = windowCanvas();
    Painter painter(art);
    float fw = kReelWindowWidth;
    float fh = kReelWindowHeight;
    // Darker towards the top and bottom edges: the reel curves away.
    painter.fillRect({0, 0, fw, fh}, verticalStops(0, fh, {{0, Color{0.1f, 0, 0.15f, 0.75f}}, {0.25f, Color{0, 0, 0, 0}},
                                                           {0.75f, Color{0, 0, 0, 0}}, {1, Color{0.1f, 0, 0.15f, 0.75f}}}));
    // The side shadows each cover 12 percent of the width, about 19 of 156 pixels, and fade out
    // towards the middle.
    painter.fillRect({0, 0, fw * 0.12f, fh}, Paint::linear({0, 0}, {fw * 0.12f, 0}, Color{0, 0, 0, 0.3f}, Color{0, 0, 0, 0}));
    painter.fillRect({fw * 0.88f, 0, fw * 0.12f, fh}, Paint::linear({fw * 0.88f, 0}, {fw, 0}, Color{0, 0, 0, 0}, Color{0, 0, 0, 0.3f}));
    return art;
}

Bitmap slotReelBlur()
{
    Bitmap art = windowCanvas();
    Painter painter(art);
    float fw = kReelWindowWidth;
    float fh = kReelWindowHeight;
    painter.fillRect({0, 0, fw, fh}, Color{1, 1, 1, 0.45f});
    const std::array<std::uint32_t, 6> colours{0xff2d55, 0x2fd36b, 0x2f8cff, 0xb44dff, 0xffb703, 0x3fb653};
    for (int i = 0; i < 9; ++i) {
        // Fixed arithmetic instead of random numbers gives the same streaks each time. The left
        // edge is at most 18 + 119 = 137 and the width at most 5 + 8 = 13, so no streak can pass x
        // = 150 in the 156-pixel window.
        float x = 18 + static_cast<float>((i * 37) % 120);
        float width = 5.0f + static_cast<float>((i * 7) % 9);
        Color colour = hex(colours[static_cast<std::size_t>(i) % colours.size()], 0.55f);
        painter.fillRoundedRect({x, 0, width, fh}, width / 2,
                                verticalStops(0, fh, {{0, withAlpha(colour, 0)}, {0.3f, colour}, {0.7f, colour}, {1, withAlpha(colour, 0)}}));
    }
    return art;
}

Bitmap slotCabinet()
{
    auto w = static_cast<int>(kCabinetWidth);
    auto h = static_cast<int>(kCabinetHeight);
    Bitmap art = Painter::canvas(w, h);
    Painter painter(art);
    float fw = kCabinetWidth;
    float fh = kCabinetHeight;
    // The cabinet is centred on the reel windows: the origin is (-310, 355), so the first window
    // lands at pixel (52, 47) with 47 pixels left above and below.
    Vec2 origin{-fw / 2, kReelWindowY + fh / 2}; // scene point of the bitmap's top-left
    auto windows = windowsIn(origin);
    // The gold body goes first and the red face on top. The face's openings stand 12 pixels off
    // the window and the body's only 8, so 4 pixels of gold stay visible around each. The corner
    // radius grows by the same margin, 18 + 8 and 18 + 12, which keeps the corners concentric.
    std::vector<std::vector<Vec2>> body{roundedOutline({6, 6, fw - 12, fh - 14}, 40)};
    for (const PixelRect& window : windows)
        body.push_back(roundedOutline({window.x - 8, window.y - 8, window.width + 16, window.height + 16}, kWindowRadius + 8));
    painter.setShadow({0, 10}, Color{0, 0, 0, 0.5f}, 14);
    painter.fillContours(body, hex(0xffd45a));
    painter.clearShadow();
    std::vector<std::vector<Vec2>> face{roundedOutline({14, 14, fw - 28, fh - 30}, 34)};
    for (const PixelRect& window : windows)
        face.push_back(roundedOutline({window.x - 12, window.y - 12, window.width + 24, window.height + 24}, kWindowRadius + 12));
    painter.fillContours(face, verticalStops(14, fh - 16, {{0, hex(0xff4f7a)}, {0.5f, hex(0xd0123f)}, {1, hex(0x7a0626)}}));
    // Gold rims around each window.
    for (const PixelRect& window : windows) {
        painter.strokeRoundedRect({window.x - 5, window.y - 5, window.width + 10, window.height + 10}, kWindowRadius + 5, 8,
                                  Paint::vertical(window.y, window.y + window.height, hex(0xfff3b0), hex(0xc77d0a)));
    }
    // Bulbs around the cabinet's edge.
    for (int i = 0; i < 14; ++i) {
        // Fourteen bulbs have thirteen gaps, so dividing by 13 puts the first at x = 40 and the
        // last at 580, equally far from both sides.
        float x = 40 + static_cast<float>(i) * (fw - 80) / 13;
        for (float y : {22.0f, fh - 30}) {
            painter.fillCircle({x, y}, 6, hex(0x8a4a06));
            painter.fillCircle({x, y}, 4.5f, Paint::radial({x - 1, y - 1}, 6, hex(0xffffff), hex(0xffd27a)));
        }
    }
    painter.strokeRoundedRect({10, 10, fw - 20, fh - 22}, 38, 3, Color{1, 1, 1, 0.35f});
    return art;
}

Bitmap slotMarquee()
{
    Bitmap art = Painter::canvas(520, 118);
    Painter painter(art);
    painter.setShadow({0, 6}, Color{0, 0, 0, 0.45f}, 8);
    painter.fillRoundedRect({6, 6, 508, 100}, 50, hex(0xffd45a));
    painter.clearShadow();
    painter.fillRoundedRect({14, 14, 492, 84}, 42, Paint::vertical(14, 98, hex(0x7c3cff), hex(0x3a0f99)));
    for (int i = 0; i < 16; ++i) {
        // Sixteen bulbs on an ellipse around the panel's centre (260, 56). slotMarqueeGlow repeats
        // these numbers, so both must change together.
        float a = static_cast<float>(i) / 16 * 2 * kPi;
        Vec2 p{260 + 232 * std::cos(a), 56 + 38 * std::sin(a)};
        painter.fillCircle(p, 5, Paint::radial({p.x - 1, p.y - 1}, 6, hex(0xffffff), hex(0xffd27a)));
    }
    return art;
}

Bitmap slotMarqueeGlow()
{
    Bitmap art = Painter::canvas(520, 118);
    Painter painter(art);
    // The step of two puts a halo on every second bulb of slotMarquee. The canvas size is the same
    // there, so the sprites match when laid on the same spot.
    for (int i = 0; i < 16; i += 2) {
        float a = static_cast<float>(i) / 16 * 2 * kPi;
        Vec2 p{260 + 232 * std::cos(a), 56 + 38 * std::sin(a)};
        painter.fillCircle(p, 16, Paint::radial(p, 16, Color{1, 1, 0.8f, 0.9f}, Color{1, 0.8f, 0.3f, 0}));
    }
    return art;
}

Bitmap slotHandle()
{
    Bitmap art = Painter::canvas(70, 270);
    Painter painter(art);
    painter.setShadow({0, 4}, Color{0, 0, 0, 0.4f}, 6);
    painter.fillRoundedRect({14, 200, 42, 64}, 12, Paint::linear({14, 0}, {56, 0}, hex(0x8a8fa3), hex(0xe8eaf2)));
    // The rod starts at y = 52, inside the knob that reaches down to 66, and ends at 214, inside
    // the base that begins at 200, so neither joint shows a gap. The knob is drawn later to cover
    // the rod's upper end.
    painter.strokeLine({35, 52}, {35, 214}, 14, Paint::linear({28, 0}, {42, 0}, hex(0xf5f6fa), hex(0x9aa0b4)));
    painter.fillCircle({35, 36}, 30, Paint::radial({26, 26}, 40, {{0, hex(0xffb0c0)}, {0.4f, hex(0xf0204e)}, {1, hex(0x8a0a2a)}}));
    painter.clearShadow();
    painter.fillEllipse({26, 24}, {10, 6}, Color{1, 1, 1, 0.6f});
    return art;
}

Bitmap slotPrizePanel()
{
    Bitmap art = Painter::canvas(640, 250);
    Painter painter(art);
    painter.setShadow({0, 8}, Color{0, 0, 0, 0.4f}, 10);
    painter.fillRoundedRect({6, 6, 628, 232}, 30, hex(0xffd45a, 0.95f));
    painter.clearShadow();
    painter.fillRoundedRect({12, 12, 616, 220}, 26, Paint::vertical(12, 232, hex(0x3b1070, 0.95f), hex(0x1d0640, 0.95f)));
    painter.strokeLine({320, 30}, {320, 214}, 2, Color{1, 1, 1, 0.18f});
    return art;
}

Bitmap slotPaylineArrow()
{
    Bitmap art = Painter::canvas(40, 48);
    Painter painter(art);
    std::array<Vec2, 3> arrow{Vec2{4, 4}, Vec2{36, 24}, Vec2{4, 44}};
    painter.setShadow({0, 2}, Color{0, 0, 0, 0.4f}, 3);
    painter.fillPolygon(arrow, Paint::vertical(4, 44, hex(0xfff3b0), hex(0xe39a12)));
    painter.clearShadow();
    return art;
}

} // namespace SlotMachine::art
