/*
 * Paints the shared controls, panels, backdrops, game icons and particle textures in code, with no
 * image files. Each function makes its own canvas, paints it from back to front through a Painter
 * and returns the bitmap, so the functions share no state and can be called in any order. Within
 * one function the order matters: later shapes hide the seams and ends of earlier ones. A shadow
 * stays in force from setShadow to clearShadow, so it is usually set for the outermost shape and
 * cleared before the faces and highlights inside it. Rectangles are given as left, top, width and
 * height.
 */
#include "shell/art/UiArt.h"

#include "shell/art/ArtKit.h"

#include <array>
#include <cmath>
#include <random>

namespace shell::art {

using engine::Bitmap;
using engine::Color;
using engine::Paint;
using engine::Painter;
using engine::PixelRect;
using engine::Vec2;

// A white plate with a glossy face set 5 pixels inside it on all sides. At 360 x 128 the plate is
// 352 x 116 from (4, 4) and the face 342 x 106 from (9, 9). The plate ends 8 rows above the bottom
// edge to leave room for the shadow that falls there. Corner radii are fractions of the height, so
// they follow other sizes; the width must stay above 18 and the height above 22, or the face has
// no area.
Bitmap button(Color base, int width, int height)
{
    Bitmap art = Painter::canvas(width, height);
    Painter painter(art);
    auto w = static_cast<float>(width);
    auto h = static_cast<float>(height);
    PixelRect outer{4, 4, w - 8, h - 12};
    painter.setShadow({0, 5}, Color{0, 0, 0, 0.35f}, 6);
    painter.fillRoundedRect(outer, outer.height * 0.42f, Color{1, 1, 1, 0.95f});
    painter.clearShadow();
    glossyTile(painter, {9, 9, w - 18, h - 22}, (h - 22) * 0.4f, base);
    return art;
}

// The centre sits 2 pixels above the middle, which leaves more room for the shadow below than
// above. For a diameter of 120 it is (60, 58) and the white disc has radius 54. The diameter must
// exceed 24 for the face to have a positive radius.
Bitmap roundButton(Color base, int diameter)
{
    Bitmap art = Painter::canvas(diameter, diameter);
    Painter painter(art);
    auto d = static_cast<float>(diameter);
    Vec2 centre{d / 2, d / 2 - 2};
    float radius = d / 2 - 6;
    painter.setShadow({0, 4}, Color{0, 0, 0, 0.35f}, 5);
    painter.fillCircle(centre, radius, Color{1, 1, 1, 0.95f});
    painter.clearShadow();
    // The dark disc is 3 pixels lower and 1 pixel larger than the face painted over it, so it
    // shows mostly as a crescent underneath. At 120 the face ends at row 106 and the dark disc at
    // row 110, which gives the button its thickness.
    painter.fillCircle({centre.x, centre.y + 3}, radius - 5, darker(base, 0.45f));
    painter.fillCircle(centre, radius - 6,
                       Paint::vertical(centre.y - radius, centre.y + radius, lighter(base, 0.3f), darker(base, 0.1f)));
    // The highlight's gradient covers nearly the same rows as its ellipse, about 19 to 52 at a
    // diameter of 120, so the shine fades out before the ellipse ends and leaves no hard lower
    // edge.
    painter.fillEllipse({centre.x, centre.y - radius * 0.42f}, {radius * 0.62f, radius * 0.3f},
                        Paint::vertical(centre.y - radius * 0.72f, centre.y - radius * 0.1f, Color{1, 1, 1, 0.5f},
                                        Color{1, 1, 1, 0.05f}));
    return art;
}

// Nested rounded rectangles: gold rim, gold bevel, purple face, then a light line along
// kPanelFace. The canvas follows kPanelSize but the layers use fixed numbers, so changing
// kPanelSize or kPanelFace alone would pull the frame and the area promised to controls apart. The
// purple runs from 32 to 568 across, 4 pixels beyond kPanelFace on each side.
Bitmap panel()
{
    Bitmap art = Painter::canvas(static_cast<int>(kPanelSize.x), static_cast<int>(kPanelSize.y));
    Painter painter(art);
    painter.setShadow({0, 12}, Color{0, 0, 0, 0.5f}, 16);
    painter.fillRoundedRect({10, 10, 580, 670}, 48, hex(0xffd45a));
    painter.clearShadow();
    painter.fillRoundedRect({18, 18, 564, 654}, 42, Paint::vertical(18, 672, hex(0xffe89a), hex(0xe79b1f)));
    painter.fillRoundedRect({32, 32, 536, 626}, 32,
                            Paint::radial({300, 260}, 460, {{0, hex(0x8f4ee8)}, {0.6f, hex(0x5a23b8)}, {1, hex(0x36136f)}}));
    painter.strokeRoundedRect({kPanelFace.left, kPanelFace.top, kPanelFace.right - kPanelFace.left, kPanelFace.bottom - kPanelFace.top},
                              28, 3, Color{1, 1, 1, 0.25f});
    // Sparkles at x = 70, 162, 254, 346, 438 and 530, evenly spread about the middle at 300.
    for (int i = 0; i < 6; ++i) {
        float x = 70.0f + static_cast<float>(i) * 92;
        sparkle(painter, {x, 52}, 9, 0.7f);
    }
    return art;
}

// The tails come first because the band must cover their inner ends: the left tail reaches x = 110
// while the band starts at 70. The shadow stays on through the cream band, so the band also casts
// it on the tails and seems to lie in front.
Bitmap ribbon()
{
    Bitmap art = Painter::canvas(560, 140);
    Painter painter(art);
    // The point at x = 40 cuts the notch into the tail's end, and the last point repeats the first
    // to close the outline. The right tail is its mirror image about x = 280.
    std::array<Vec2, 6> leftTail{Vec2{10, 50}, Vec2{110, 50}, Vec2{110, 122}, Vec2{10, 122}, Vec2{40, 86}, Vec2{10, 50}};
    std::array<Vec2, 6> rightTail{Vec2{550, 50}, Vec2{450, 50}, Vec2{450, 122}, Vec2{550, 122}, Vec2{520, 86},
                                  Vec2{550, 50}};
    painter.setShadow({0, 6}, Color{0, 0, 0, 0.4f}, 8);
    painter.fillPolygon(leftTail, hex(0xb0123f));
    painter.fillPolygon(rightTail, hex(0xb0123f));
    painter.fillRoundedRect({70, 16, 420, 100}, 26, hex(0xfff0b0));
    painter.clearShadow();
    painter.fillRoundedRect({76, 22, 408, 88}, 22, Paint::vertical(22, 110, hex(0xff5b7f), hex(0xd01749)));
    painter.fillRoundedRect({90, 28, 380, 34}, 17, Paint::vertical(28, 62, Color{1, 1, 1, 0.45f}, Color{1, 1, 1, 0.05f}));
    return art;
}

// Each corner radius is half the height of its own rectangle, which makes the ends half circles.
// At 300 x 72 the outer shape is 64 high with radius 32 and the inner one 58 high with radius 29,
// leaving a dark rim of 3 pixels. The height must be more than 14. Both fills are slightly
// translucent, so what lies behind tints them.
Bitmap pill(Color base, int width, int height)
{
    Bitmap art = Painter::canvas(width, height);
    Painter painter(art);
    auto w = static_cast<float>(width);
    auto h = static_cast<float>(height);
    painter.setShadow({0, 3}, Color{0, 0, 0, 0.35f}, 4);
    painter.fillRoundedRect({3, 3, w - 6, h - 8}, (h - 8) / 2, withAlpha(darker(base, 0.5f), 0.9f));
    painter.clearShadow();
    painter.fillRoundedRect({6, 6, w - 12, h - 14}, (h - 14) / 2,
                            Paint::vertical(6, h - 8, withAlpha(darker(base, 0.2f), 0.92f), withAlpha(darker(base, 0.45f), 0.92f)));
    painter.strokeRoundedRect({6, 6, w - 12, h - 14}, (h - 14) / 2, 2, Color{1, 1, 1, 0.3f});
    return art;
}

// Painted in the order glow, rays, dots, darkened edge, so the last layer also dims the rays and
// dots it reaches. The glow's centre is at row 560, above the middle of the 1280 rows.
Bitmap background(Color glow, Color edge)
{
    Bitmap art = Painter::canvas(720, 1280);
    Painter painter(art);
    Vec2 centre{360, 560};
    painter.fillRect({0, 0, 720, 1280}, Paint::radial(centre, 900, {{0, glow}, {0.55f, mix(glow, edge, 0.6f)}, {1, edge}}));
    constexpr int kRays = 18;
    // Eighteen slices of 20 degrees, of which every second one is painted: 0 to 20, 40 to 60 and
    // so on up to 320 to 340. kRays must stay even, or the first and last rays would touch. The
    // radius of 1100 passes the farthest corner, about 805 pixels away.
    for (int i = 0; i < kRays; i += 2) {
        float start = static_cast<float>(i) * 360.0f / kRays;
        painter.fillSector(centre, 0, 1100, start, start + 360.0f / kRays,
                           Paint::radial(centre, 1000, Color{1, 1, 1, 0.10f}, Color{1, 1, 1, 0}));
    }
    // Scattered soft dots like distant lights.
    std::minstd_rand dots(7);
    // The fixed seed and the standard's exact definition of minstd_rand give the same dots on each
    // run and platform, whatever the colours. x, y and r are drawn in separate statements to keep
    // their order fixed; another draw in between would move the later dots.
    for (int i = 0; i < 60; ++i) {
        float x = static_cast<float>(dots() % 720);
        float y = static_cast<float>(dots() % 1280);
        float r = 2.0f + static_cast<float>(dots() % 5);
        painter.fillCircle({x, y}, r * 2.5f, Paint::radial({x, y}, r * 2.5f, Color{1, 1, 1, 0.18f}, Color{1, 1, 1, 0}));
    }
    // Darkening begins at 0.7 of 1000, so 700 pixels from the centre. The bottom corners, about
    // 805 away, get some of it, while the top corners, about 666 away, stay clear.
    painter.fillRect({0, 0, 720, 1280},
                     Paint::radial(centre, 1000, {{0, Color{0, 0, 0, 0}}, {0.7f, Color{0, 0, 0, 0}}, {1, Color{0, 0, 0, 0.45f}}}));
    return art;
}

// The shadow goes upwards, onto the scene above the bar, and the 8 free rows at the top make room
// for it. The gold shows as a frame 6 pixels wide around the dark face.
Bitmap gameBar()
{
    Bitmap art = Painter::canvas(720, 150);
    Painter painter(art);
    painter.setShadow({0, -4}, Color{0, 0, 0, 0.45f}, 10);
    painter.fillRoundedRect({6, 8, 708, 136}, 34, hex(0xffd45a));
    painter.clearShadow();
    painter.fillRoundedRect({12, 14, 696, 124}, 30, Paint::vertical(14, 138, hex(0x4a1f8f), hex(0x230a4f)));
    painter.strokeRoundedRect({16, 18, 688, 116}, 26, 2, Color{1, 1, 1, 0.2f});
    return art;
}

Bitmap barTile(Color base)
{
    Bitmap art = Painter::canvas(96, 104);
    Painter painter(art);
    glossyTile(painter, {4, 4, 88, 96}, 24, base);
    return art;
}

// A glow and outline 12 pixels larger each way than barTile(), so a tile centred on it leaves 6
// pixels on each side. The glow is almost opaque in the middle and would hide a tile drawn beneath
// it.
Bitmap barTileSelected()
{
    Bitmap art = Painter::canvas(108, 116);
    Painter painter(art);
    painter.fillRoundedRect({2, 2, 104, 112}, 30, Paint::radial({54, 58}, 70, Color{1, 0.95f, 0.6f, 0.9f}, Color{1, 0.8f, 0.2f, 0.0f}));
    painter.strokeRoundedRect({6, 6, 96, 104}, 26, 5, hex(0xfff2a8));
    return art;
}

Bitmap padlock()
{
    Bitmap art = Painter::canvas(64, 64);
    Painter painter(art);
    painter.fillCircle({32, 32}, 30, Color{0, 0, 0, 0.45f});
    // The shackle is a whole ring; the body, painted afterwards from row 28 down, hides its lower
    // part.
    painter.strokeCircle({32, 26}, 11, 6, hex(0xd9dce6));
    painter.setShadow({0, 2}, Color{0, 0, 0, 0.4f}, 3);
    painter.fillRoundedRect({16, 28, 32, 24}, 6, Paint::vertical(28, 52, hex(0xffe27a), hex(0xe6a21c)));
    painter.clearShadow();
    painter.fillCircle({32, 38}, 4, hex(0x6b4a00));
    painter.fillRect({30.5f, 38, 3, 8}, hex(0x6b4a00));
    return art;
}

Bitmap wheelGameIcon()
{
    Bitmap art = Painter::canvas(96, 96);
    Painter painter(art);
    Vec2 c{48, 50};
    std::array<Color, 8> colours{hex(0xff4d6d), hex(0xffb703), hex(0x3ad67a), hex(0x3aa0ff),
                                 hex(0xb05cff), hex(0xff7b2e), hex(0x2ee6d6), hex(0xff5cc8)};
    painter.setShadow({0, 3}, Color{0, 0, 0, 0.4f}, 4);
    painter.fillCircle(c, 40, hex(0xffd45a));
    painter.clearShadow();
    // Eight wedges of 45 degrees, one for each colour; another number of colours needs another
    // angle. They stop at radius 34, which leaves 6 pixels of gold as the rim.
    for (int i = 0; i < 8; ++i)
        painter.fillSector(c, 0, 34, static_cast<float>(i) * 45, static_cast<float>(i + 1) * 45, colours[i]);
    painter.fillCircle(c, 9, hex(0xffd45a));
    std::array<Vec2, 3> pointer{Vec2{40, 4}, Vec2{56, 4}, Vec2{48, 20}};
    painter.fillPolygon(pointer, hex(0xff2b4e));
    return art;
}

Bitmap slotsGameIcon()
{
    Bitmap art = Painter::canvas(96, 96);
    Painter painter(art);
    painter.setShadow({0, 3}, Color{0, 0, 0, 0.4f}, 4);
    painter.fillRoundedRect({8, 16, 80, 68}, 14, hex(0xff3d6a));
    painter.clearShadow();
    // Reels 20 wide at x = 14, 38 and 62 leave gaps of 4 and a margin of 6 to the body on both
    // sides.
    for (int i = 0; i < 3; ++i) {
        float x = 14.0f + static_cast<float>(i) * 24;
        painter.fillRoundedRect({x, 28, 20, 42}, 5, Paint::vertical(28, 70, hex(0xffffff), hex(0xdfe3ef)));
        painter.fillStar({x + 10, 49}, 8, 3.5f, 5, hex(0xffb703));
    }
    painter.strokeLine({88, 40}, {92, 18}, 4, hex(0xc9c9d6));
    painter.fillCircle({92, 16}, 6, hex(0xff2b4e));
    return art;
}

Bitmap dropCoinGameIcon()
{
    Bitmap art = Painter::canvas(96, 96);
    Painter painter(art);
    // Rows of 4, 3 and 4 pegs. The odd row moves right by 10, half the spacing, so its pegs at 28,
    // 48 and 68 sit between those at 18, 38, 58 and 78.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4 - (row % 2); ++col) {
            float x = 18.0f + static_cast<float>(col) * 20 + (row % 2 ? 10.0f : 0.0f);
            painter.fillCircle({x, 50.0f + static_cast<float>(row) * 15}, 4, hex(0xf2f2ff));
        }
    }
    coin(painter, {48, 24}, 18);
    return art;
}

Bitmap knifeGameIcon()
{
    Bitmap art = Painter::canvas(96, 96);
    Painter painter(art);
    painter.setShadow({0, 3}, Color{0, 0, 0, 0.4f}, 4);
    std::array<Vec2, 4> blade{Vec2{48, 6}, Vec2{58, 22}, Vec2{56, 60}, Vec2{40, 60}};
    // The gradient runs across the blade, from x = 40 to 58, to look like light on a polished
    // side.
    painter.fillPolygon(blade, Paint::linear({40, 0}, {58, 0}, hex(0xffffff), hex(0xaab0c2)));
    painter.clearShadow();
    // The guard covers the blade's lower end, and the grip starts 2 pixels inside the guard so
    // that no gap shows.
    painter.fillRoundedRect({36, 58, 24, 8}, 3, hex(0xffd45a));
    painter.fillRoundedRect({42, 64, 12, 28}, 5, Paint::vertical(64, 92, hex(0xc0582a), hex(0x7a3212)));
    return art;
}

Bitmap clawGameIcon()
{
    Bitmap art = Painter::canvas(96, 96);
    Painter painter(art);
    painter.strokeLine({48, 0}, {48, 34}, 5, hex(0xd9dce6));
    painter.fillRoundedRect({34, 30, 28, 14}, 5, hex(0xffd45a));
    std::array<Vec2, 4> left{Vec2{36, 44}, Vec2{24, 64}, Vec2{32, 80}, Vec2{34, 66}};
    std::array<Vec2, 4> right{Vec2{60, 44}, Vec2{72, 64}, Vec2{64, 80}, Vec2{62, 66}};
    painter.strokePolyline(left, 6, hex(0xd9dce6));
    painter.strokePolyline(right, 6, hex(0xd9dce6));
    // Painted last, so the ball covers the inner edges of the fingers. Its gradient starts up and
    // left of the ball's centre, which makes it look round.
    painter.fillCircle({48, 78}, 13, Paint::radial({44, 74}, 16, hex(0xff9ad0), hex(0xd9307f)));
    return art;
}

Bitmap treasureGameIcon()
{
    Bitmap art = Painter::canvas(96, 96);
    Painter painter(art);
    painter.setShadow({0, 3}, Color{0, 0, 0, 0.4f}, 4);
    painter.fillRoundedRect({12, 40, 72, 44}, 8, Paint::vertical(40, 84, hex(0xb8652a), hex(0x7a3a12)));
    painter.clearShadow();
    painter.fillRoundedRect({12, 22, 72, 26}, 12, Paint::vertical(22, 48, hex(0xd07a38), hex(0x9a4a1a)));
    // The lid overlaps the box from row 40 to 48; this band spans rows 44 to 50 and hides the
    // lid's lower edge.
    painter.fillRect({12, 44, 72, 6}, hex(0xffd45a));
    painter.fillRect({44, 22, 8, 62}, hex(0xffd45a));
    painter.fillRoundedRect({42, 46, 12, 14}, 3, hex(0xfff2a8));
    return art;
}

Bitmap scratchGameIcon()
{
    Bitmap art = Painter::canvas(96, 96);
    Painter painter(art);
    painter.setShadow({0, 3}, Color{0, 0, 0, 0.4f}, 4);
    painter.fillRoundedRect({10, 20, 76, 56}, 10, Paint::vertical(20, 76, hex(0x6ef0c8), hex(0x19a884)));
    painter.clearShadow();
    painter.fillRoundedRect({18, 30, 60, 36}, 6, hex(0xc8ccd8));
    painter.strokeLine({24, 58}, {52, 36}, 8, hex(0xffd45a));
    painter.strokeLine({40, 60}, {70, 38}, 8, hex(0xffd45a));
    return art;
}

Bitmap sparkTexture()
{
    Bitmap art = Painter::canvas(64, 64);
    Painter painter(art);
    sparkle(painter, {32, 32}, 30);
    return art;
}

// The alpha reaches zero exactly at the circle's edge, so the glow has no visible outline.
Bitmap glowTexture()
{
    Bitmap art = Painter::canvas(128, 128);
    Painter painter(art);
    painter.fillCircle({64, 64}, 63, Paint::radial({64, 64}, 63, {{0, Color{1, 1, 1, 0.9f}}, {0.35f, Color{1, 1, 1, 0.4f}}, {1, Color{1, 1, 1, 0}}}));
    return art;
}

Bitmap confettiTexture()
{
    Bitmap art = Painter::canvas(32, 20);
    Painter painter(art);
    painter.fillRoundedRect({1, 1, 30, 18}, 4, Color{1, 1, 1, 1});
    painter.fillRect({1, 1, 30, 6}, Color{1, 1, 1, 0.6f});
    return art;
}

Bitmap ringTexture()
{
    Bitmap art = Painter::canvas(128, 128);
    Painter painter(art);
    painter.strokeCircle({64, 64}, 52, 10, Color{1, 1, 1, 0.9f});
    // A soft halo around the solid ring, strongest at 0.8 of 62, about radius 50, and gone at the
    // outer edge.
    painter.fillRing({64, 64}, 40, 62, Paint::radial({64, 64}, 62, {{0, Color{1, 1, 1, 0}}, {0.8f, Color{1, 1, 1, 0.35f}}, {1, Color{1, 1, 1, 0}}}));
    return art;
}

} // namespace shell::art
