/*
 * Paints the payment method tiles, the amount boxes, small white glyphs and the round pictures for
 * dialogs, each on its own canvas with no state kept between calls. Sizes are fixed, and some
 * belong together: the selection frame is made to fit around a method tile. The glyphs and
 * pictures take their shadow colour from one constant, and set their own offset and blur. Round
 * outlines that the Painter has no ready shape for are built point by point with onCircle().
 */
#include "shell/art/WithdrawalArt.h"

#include "engine/gfx/Painter.h"
#include "shell/art/ArtKit.h"

#include <array>
#include <cmath>
#include <numbers>

namespace shell::art {

using engine::Bitmap;
using engine::Color;
using engine::Painter;
using engine::Paint;
using engine::PixelRect;
using engine::Vec2;

namespace {

const Color kGlyphShadow{0, 0, 0, 0.35f};

// Zero degrees is straight up and angles grow clockwise, because rows count downwards and the
// cosine is subtracted. With centre (64, 64) and radius 42, 0 degrees gives (64, 22) and 90
// degrees gives (106, 64).
Vec2 onCircle(Vec2 centre, float radius, float degrees)
{
    float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    return {centre.x + radius * std::sin(radians), centre.y - radius * std::cos(radians)};
}

} // namespace

Bitmap methodTile()
{
    Bitmap art = Painter::canvas(160, 96);
    Painter painter(art);
    painter.setShadow({0, 4}, Color{0, 0, 0, 0.3f}, 6);
    painter.fillRoundedRect({6, 6, 148, 80}, 18, Paint::vertical(6, 86, hex(0xffffff), hex(0xe9e6f5)));
    painter.clearShadow();
    painter.strokeRoundedRect({7, 7, 146, 78}, 17, 2, hex(0xcfc8e6));
    return art;
}

// The canvas is 12 pixels larger each way than methodTile(), so centring it on a tile puts the
// frame around the edge. The inside stays transparent and the tile remains visible. A wide
// translucent stroke under the solid one gives a soft glow; resize both functions together.
Bitmap methodSelect()
{
    Bitmap art = Painter::canvas(172, 108);
    Painter painter(art);
    painter.strokeRoundedRect({4, 4, 164, 100}, 24, 8, hex(0x35c94a, 0.35f));
    painter.strokeRoundedRect({7, 7, 158, 94}, 22, 5, hex(0x2fd35a));
    // A tick in a green badge at the top right corner says which one is chosen.
    painter.setShadow({0, 2}, Color{0, 0, 0, 0.3f}, 3);
    painter.fillCircle({150, 22}, 16, hex(0x2fd35a));
    painter.clearShadow();
    std::array<Vec2, 3> tick{Vec2{142, 22}, Vec2{148, 28}, Vec2{158, 16}};
    painter.strokePolyline(tick, 4, hex(0xffffff));
    return art;
}

// Built like button() but at a fixed size: a white plate, a coloured face 5 pixels inside it, and
// 8 free rows below for the shadow.
Bitmap amountBox(Color base)
{
    Bitmap art = Painter::canvas(140, 108);
    Painter painter(art);
    painter.setShadow({0, 5}, Color{0, 0, 0, 0.35f}, 6);
    painter.fillRoundedRect({4, 4, 132, 96}, 22, Color{1, 1, 1, 0.9f});
    painter.clearShadow();
    glossyTile(painter, {9, 9, 122, 84}, 18, base);
    return art;
}

Bitmap shareGlyph()
{
    Bitmap art = Painter::canvas(64, 64);
    Painter painter(art);
    painter.setShadow({0, 2}, kGlyphShadow, 3);
    Vec2 left{18, 32};
    Vec2 top{46, 16};
    Vec2 bottom{46, 48};
    // Lines before dots, so the dots cover the line ends.
    painter.strokeLine(left, top, 5, hex(0xffffff));
    painter.strokeLine(left, bottom, 5, hex(0xffffff));
    for (Vec2 dot : {left, top, bottom})
        painter.fillCircle(dot, 9, hex(0xffffff));
    return art;
}

Bitmap rateGlyph()
{
    Bitmap art = Painter::canvas(64, 64);
    Painter painter(art);
    painter.setShadow({0, 2}, kGlyphShadow, 3);
    // A five-pointed star standing on two points reaches 27 above its centre but only about 22
    // below, so a centre at row 34 instead of 32 makes it look centred.
    painter.fillStar({32, 34}, 27, 12, 5, Paint::vertical(8, 60, hex(0xffffff), hex(0xfff1b8)));
    return art;
}

Bitmap carGlyph()
{
    Bitmap art = Painter::canvas(64, 64);
    Painter painter(art);
    painter.setShadow({0, 2}, kGlyphShadow, 3);
    std::array<Vec2, 8> body{Vec2{6, 42}, Vec2{8, 32}, Vec2{18, 29}, Vec2{25, 18}, Vec2{42, 18},
                             Vec2{50, 29}, Vec2{58, 32}, Vec2{58, 42}};
    painter.fillPolygon(body, hex(0xffffff));
    // Cleared here so the windows and wheels lie flat on the body instead of casting shadows of
    // their own.
    painter.clearShadow();
    painter.fillRoundedRect({24, 22, 8, 8}, 2, hex(0x3aa0ff));
    painter.fillRoundedRect({35, 22, 9, 8}, 2, hex(0x3aa0ff));
    for (float x : {19.0f, 46.0f}) {
        painter.fillCircle({x, 43}, 8, hex(0x2a2a3a));
        painter.fillCircle({x, 43}, 3.5f, hex(0xd9dce6));
    }
    return art;
}

Bitmap catGlyph()
{
    Bitmap art = Painter::canvas(64, 64);
    Painter painter(art);
    painter.setShadow({0, 2}, kGlyphShadow, 3);
    // Two corners of each ear lie inside the head's ellipse, so the head painted over them joins
    // the shapes without a gap.
    std::array<Vec2, 3> leftEar{Vec2{10, 8}, Vec2{28, 20}, Vec2{12, 30}};
    std::array<Vec2, 3> rightEar{Vec2{54, 8}, Vec2{36, 20}, Vec2{52, 30}};
    painter.fillPolygon(leftEar, hex(0xffffff));
    painter.fillPolygon(rightEar, hex(0xffffff));
    painter.fillEllipse({32, 36}, {23, 20}, hex(0xffffff));
    painter.clearShadow();
    painter.fillEllipse({23, 33}, {3.5f, 5}, hex(0x2a2a3a));
    painter.fillEllipse({41, 33}, {3.5f, 5}, hex(0x2a2a3a));
    std::array<Vec2, 3> nose{Vec2{29, 41}, Vec2{35, 41}, Vec2{32, 45}};
    painter.fillPolygon(nose, hex(0xff7aa8));
    // The sign mirrors the whiskers about x = 32: they run from 24 to 10 on one side and from 40
    // to 54 on the other.
    for (float side : {-1.0f, 1.0f}) {
        painter.strokeLine({32 + side * 8, 44}, {32 + side * 22, 41}, 1.5f, hex(0x9a9ab0));
        painter.strokeLine({32 + side * 8, 46}, {32 + side * 22, 48}, 1.5f, hex(0x9a9ab0));
    }
    return art;
}

Bitmap noConnectionPicture()
{
    Bitmap art = Painter::canvas(128, 128);
    Painter painter(art);
    painter.fillCircle({64, 64}, 60, Paint::radial({64, 50}, 70, hex(0x5b3cc4), hex(0x2a1470)));
    Vec2 centre{64, 92};
    // Each arc is 9 thick, at radii 47 to 56, 29 to 38 and 11 to 20, so the gaps between arcs are
    // 9 as well.
    for (float radius : {56.0f, 38.0f, 20.0f})
        painter.fillSector(centre, radius - 9, radius, -45, 45, hex(0xffffff, 0.9f));
    painter.fillCircle(centre, 7, hex(0xffffff));
    // Set only now, so that the red stroke alone casts a shadow and stands out from the signal
    // sign.
    painter.setShadow({0, 2}, kGlyphShadow, 3);
    painter.strokeLine({28, 28}, {100, 100}, 10, hex(0xff4d6d));
    return art;
}

Bitmap updatePicture()
{
    Bitmap art = Painter::canvas(128, 128);
    Painter painter(art);
    painter.fillCircle({64, 64}, 60, Paint::radial({64, 50}, 70, hex(0x4fe07a), hex(0x1f8f3d)));
    painter.setShadow({0, 3}, kGlyphShadow, 4);
    // Clockwise from the tip, symmetrical about x = 64, with a head 68 wide on a shaft 24 wide.
    std::array<Vec2, 7> arrow{Vec2{64, 20}, Vec2{98, 58}, Vec2{76, 58}, Vec2{76, 100}, Vec2{52, 100},
                              Vec2{52, 58}, Vec2{30, 58}};
    painter.fillPolygon(arrow, hex(0xffffff));
    return art;
}

Bitmap maintenancePicture()
{
    Bitmap art = Painter::canvas(128, 128);
    Painter painter(art);
    painter.fillCircle({64, 64}, 60, Paint::radial({64, 50}, 70, hex(0xffb347), hex(0xd9661a)));
    Vec2 centre{64, 64};
    painter.setShadow({0, 3}, kGlyphShadow, 4);
    std::vector<Vec2> gear;
    // Each tooth adds four points: root, tip, tip, root. Tooth 0 goes from -16 degrees at radius
    // 30 to -10 and 10 at radius 42, then back to 16. The next tooth starts at 29, which leaves a
    // valley of 13 degrees. The wider root makes the sides slope.
    for (int tooth = 0; tooth < 8; ++tooth) {
        float at = static_cast<float>(tooth) * 45;
        gear.push_back(onCircle(centre, 30, at - 16));
        gear.push_back(onCircle(centre, 42, at - 10));
        gear.push_back(onCircle(centre, 42, at + 10));
        gear.push_back(onCircle(centre, 30, at + 16));
    }
    std::vector<Vec2> hole;
    for (int step = 0; step < 32; ++step)
        hole.push_back(onCircle(centre, 13, static_cast<float>(step) * 360.0f / 32));
    // Both outlines go into one fill so that the hole can cut through the gear and show the orange
    // disc; filled separately, the hole would be white on white.
    painter.fillContours({gear, hole}, hex(0xffffff));
    return art;
}

} // namespace shell::art
