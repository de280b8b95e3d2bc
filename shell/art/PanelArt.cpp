/*
 * Paints the bitmaps for the shell's panels, from flags, toggles and buttons to two 360 x 640
 * looks. flag lays a shadowed white field, hands the painter to one design chosen by country code,
 * then adds the same light and frame over it; the design functions only paint on that field, and
 * striped ones share horizontalBands and verticalBands. The other picture functions each use their
 * own canvas and fixed pixel positions. No state is kept between calls, and even the scattered
 * sparkles are computed, so the same arguments give the same picture.
 */
#include "shell/art/PanelArt.h"

#include "engine/gfx/Painter.h"
#include "shell/art/ArtKit.h"

#include <array>
#include <cmath>
#include <numbers>

namespace shell::art {

using engine::Bitmap;
using engine::Color;
using engine::Paint;
using engine::Painter;
using engine::PixelRect;
using engine::Vec2;

namespace {

constexpr float kInset = 6; // room for the frame and its shadow
constexpr float kW = kFlagWidth - 2 * kInset;
constexpr float kH = kFlagHeight - 2 * kInset;

PixelRect field() { return {kInset, kInset, kW, kH}; }

// Shares are relative: they are summed first, then each band gets its part of kH. Shares 1, 1, 2,
// 1, 1 add up to 6, so the middle band takes a third.
void horizontalBands(Painter& painter, std::initializer_list<std::pair<float, Color>> bands)
{
    float total = 0;
    for (const auto& band : bands)
        total += band.first;
    float y = kInset;
    for (const auto& [share, color] : bands) {
        float h = kH * share / total;
        // Half a pixel extra closes the seam between fractional band edges; the next band paints
        // over it, and after the last one it falls under the frame that flag strokes later.
        painter.fillRect({kInset, y, kW, h + 0.5f}, color);
        y += h;
    }
}

void verticalBands(Painter& painter, std::initializer_list<std::pair<float, Color>> bands)
{
    float total = 0;
    for (const auto& band : bands)
        total += band.first;
    float x = kInset;
    for (const auto& [share, color] : bands) {
        float w = kW * share / total;
        painter.fillRect({x, kInset, w + 0.5f, kH}, color);
        x += w;
    }
}

void unitedStates(Painter& painter)
{
    for (int stripe = 0; stripe < 13; ++stripe)
        painter.fillRect({kInset, kInset + kH * static_cast<float>(stripe) / 13, kW, kH / 13 + 0.5f},
            stripe % 2 == 0 ? hex(0xb22234) : hex(0xffffff));
    // Seven of the thirteen stripes deep, so its lower edge meets a stripe boundary.
    PixelRect canton{kInset, kInset, kW * 0.4f, kH * 7 / 13};
    painter.fillRect(canton, hex(0x3c3b6e));
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 6; ++column) {
            // The half step centres each star in its cell: columns sit at 1/12, 3/12 and so on up
            // to 11/12 of the canton's width.
            Vec2 at{canton.x + canton.width * (static_cast<float>(column) + 0.5f) / 6,
                canton.y + canton.height * (static_cast<float>(row) + 0.5f) / 5};
            painter.fillStar(at, 3.2f, 1.3f, 5, hex(0xffffff));
        }
    }
}

void unitedKingdom(Painter& painter)
{
    painter.fillRect(field(), hex(0x012169));
    Vec2 topLeft{kInset, kInset};
    Vec2 bottomRight{kInset + kW, kInset + kH};
    Vec2 topRight{kInset + kW, kInset};
    Vec2 bottomLeft{kInset, kInset + kH};
    // Order matters: white diagonals, red diagonals, then the white cross over both and the red
    // cross last. Painted earlier, the upright cross would be cut by the diagonals.
    painter.strokeLine(topLeft, bottomRight, kH * 0.2f, hex(0xffffff), engine::LineCap::Butt);
    painter.strokeLine(topRight, bottomLeft, kH * 0.2f, hex(0xffffff), engine::LineCap::Butt);
    painter.strokeLine(topLeft, bottomRight, kH * 0.07f, hex(0xc8102e), engine::LineCap::Butt);
    painter.strokeLine(topRight, bottomLeft, kH * 0.07f, hex(0xc8102e), engine::LineCap::Butt);
    // White covers 36 to 64 percent of the height and red 42 to 58, leaving a white edge of 6
    // percent on both sides. The upright bars are sized by kH as well, so both arms are equally
    // thick.
    painter.fillRect({kInset, kInset + kH * 0.36f, kW, kH * 0.28f}, hex(0xffffff));
    painter.fillRect({kInset + kW / 2 - kH * 0.14f, kInset, kH * 0.28f, kH}, hex(0xffffff));
    painter.fillRect({kInset, kInset + kH * 0.42f, kW, kH * 0.16f}, hex(0xc8102e));
    painter.fillRect({kInset + kW / 2 - kH * 0.08f, kInset, kH * 0.16f, kH}, hex(0xc8102e));
}

void brazil(Painter& painter)
{
    painter.fillRect(field(), hex(0x009c3b));
    Vec2 c{kInset + kW / 2, kInset + kH / 2};
    std::array<Vec2, 4> rhombus{Vec2{c.x, kInset + 8}, Vec2{kInset + kW - 10, c.y}, Vec2{c.x, kInset + kH - 8},
        Vec2{kInset + 10, c.y}};
    painter.fillPolygon(rhombus, hex(0xffdf00));
    painter.fillCircle(c, kH * 0.25f, hex(0x002776));
    painter.strokeLine({c.x - kH * 0.24f, c.y - 3}, {c.x + kH * 0.24f, c.y + 4}, 3.5f, hex(0xffffff));
}

void portugal(Painter& painter)
{
    verticalBands(painter, {{2, hex(0x006600)}, {3, hex(0xff0000)}});
    // The green share is 2 of 5, so 0.4 kW puts the emblem on the seam between the colours.
    Vec2 c{kInset + kW * 0.4f, kInset + kH / 2};
    painter.strokeCircle(c, kH * 0.22f, 4, hex(0xffcc00));
    painter.fillRoundedRect({c.x - 8, c.y - 10, 16, 20}, 6, hex(0xffffff));
    painter.fillRoundedRect({c.x - 5, c.y - 7, 10, 14}, 4, hex(0x003399));
}

void thailand(Painter& painter)
{
    horizontalBands(painter,
        {{1, hex(0xa51931)}, {1, hex(0xf4f5f8)}, {2, hex(0x2d2a4a)}, {1, hex(0xf4f5f8)}, {1, hex(0xa51931)}});
}

void arabic(Painter& painter)
{
    painter.fillRect(field(), hex(0x0b7a3e));
    Vec2 c{kInset + kW * 0.45f, kInset + kH / 2};
    painter.fillCircle(c, kH * 0.26f, hex(0xffffff));
    // A disc in the field's green, smaller and shifted right, bites the white one into a crescent:
    // 0.12 kH thick on the left and open on the right, where the green reaches 0.30 kH and the
    // white only 0.26.
    painter.fillCircle({c.x + kH * 0.08f, c.y}, kH * 0.22f, hex(0x0b7a3e));
    painter.fillStar({c.x + kH * 0.3f, c.y}, kH * 0.11f, kH * 0.045f, 5, hex(0xffffff), 18);
}

void vietnam(Painter& painter)
{
    painter.fillRect(field(), hex(0xda251d));
    painter.fillStar({kInset + kW / 2, kInset + kH / 2 + 2}, kH * 0.3f, kH * 0.12f, 5, hex(0xffff00));
}

} // namespace

Bitmap flag(std::string_view country)
{
    Bitmap art = Painter::canvas(kFlagWidth, kFlagHeight);
    Painter painter(art);
    painter.setShadow({0, 3}, Color{0, 0, 0, 0.35f}, 4);
    // Painted with the shadow on, so the designs on top cast none. It is also what shows for a
    // country code without a design: a plain white flag with light and frame.
    painter.fillRect(field(), hex(0xffffff));
    painter.clearShadow();
    if (country == "us")
        unitedStates(painter);
    else if (country == "uk")
        unitedKingdom(painter);
    else if (country == "br")
        brazil(painter);
    else if (country == "es")
        horizontalBands(painter, {{1, hex(0xaa151b)}, {2, hex(0xf1bf00)}, {1, hex(0xaa151b)}});
    else if (country == "fr")
        verticalBands(painter, {{1, hex(0x002395)}, {1, hex(0xffffff)}, {1, hex(0xed2939)}});
    else if (country == "de")
        horizontalBands(painter, {{1, hex(0x000000)}, {1, hex(0xdd0000)}, {1, hex(0xffce00)}});
    else if (country == "it")
        verticalBands(painter, {{1, hex(0x009246)}, {1, hex(0xffffff)}, {1, hex(0xce2b37)}});
    else if (country == "pt")
        portugal(painter);
    else if (country == "th")
        thailand(painter);
    else if (country == "ar")
        arabic(painter);
    else if (country == "pl")
        horizontalBands(painter, {{1, hex(0xffffff)}, {1, hex(0xdc143c)}});
    else if (country == "vn")
        vietnam(painter);
    // A soft light from the top and a thin frame, so every flag sits on the panel the same way.
    painter.fillRect({kInset, kInset, kW, kH * 0.45f}, Paint::vertical(kInset, kInset + kH * 0.45f,
        Color{1, 1, 1, 0.22f}, Color{1, 1, 1, 0}));
    painter.strokeRoundedRect({kInset - 1, kInset - 1, kW + 2, kH + 2}, 3, 2.5f, Color{1, 1, 1, 0.9f});
    return art;
}

Bitmap toggleSwitch(bool on)
{
    Bitmap art = Painter::canvas(140, 76);
    Painter painter(art);
    painter.setShadow({0, 3}, Color{0, 0, 0, 0.35f}, 4);
    painter.fillRoundedRect({6, 6, 128, 60}, 30, on ? hex(0x2fd36b) : hex(0x8a8aa0));
    painter.clearShadow();
    painter.fillRoundedRect({10, 10, 120, 26}, 13, Color{1, 1, 1, 0.18f});
    // The knob stands 8 pixels from either end of the track: centre 38 spans 14 to 62 and centre
    // 102 spans 78 to 126, on a track from 6 to 134.
    Vec2 knob{on ? 102.0f : 38.0f, 36};
    painter.setShadow({0, 2}, Color{0, 0, 0, 0.3f}, 3);
    painter.fillCircle(knob, 24, Paint::vertical(12, 60, hex(0xffffff), hex(0xdedee8)));
    painter.clearShadow();
    return art;
}

Bitmap gear()
{
    Bitmap art = Painter::canvas(96, 96);
    Painter painter(art);
    Vec2 c{48, 48};
    painter.setShadow({0, 3}, Color{0, 0, 0, 0.35f}, 4);
    for (int tooth = 0; tooth < 8; ++tooth) {
        // Eight teeth, 45 degrees apart: tooth 1 ends at about (72, 72), below and right of the
        // centre, since y grows downwards.
        float angle = static_cast<float>(tooth) * std::numbers::pi_v<float> / 4;
        Vec2 tip{c.x + std::cos(angle) * 34, c.y + std::sin(angle) * 34};
        painter.strokeLine(c, tip, 16, hex(0xf4f1ff), engine::LineCap::Butt);
    }
    // The hub covers the spokes up to 29, leaving 5 of their 34 pixels as teeth.
    painter.fillCircle(c, 29, hex(0xf4f1ff));
    painter.clearShadow();
    painter.fillCircle(c, 12, hex(0x5a23b8));
    return art;
}

Bitmap copyIcon()
{
    Bitmap art = Painter::canvas(72, 72);
    Painter painter(art);
    painter.setShadow({0, 2}, Color{0, 0, 0, 0.35f}, 3);
    painter.fillRoundedRect({8, 6, 38, 46}, 7, hex(0xffffff, 0.75f));
    painter.fillRoundedRect({24, 20, 38, 46}, 7, hex(0xffffff));
    painter.clearShadow();
    for (float y : {32.0f, 42.0f, 52.0f})
        painter.strokeLine({31, y}, {55, y}, 3, hex(0x9b4dff));
    return art;
}

Bitmap hintBubble()
{
    Bitmap art = Painter::canvas(270, 100);
    Painter painter(art);
    painter.setShadow({0, 4}, Color{0, 0, 0, 0.4f}, 5);
    painter.fillRoundedRect({4, 4, 262, 84}, 22, hex(0xffffff, 0.95f));
    // The tail starts at 86, two pixels inside the body that ends at 88, so no gap opens between
    // them.
    std::array<Vec2, 3> tail{Vec2{40, 86}, Vec2{70, 86}, Vec2{44, 98}};
    painter.fillPolygon(tail, hex(0xffffff, 0.95f));
    painter.clearShadow();
    painter.fillRoundedRect({9, 9, 252, 74}, 18, Paint::vertical(9, 83, hex(0xff5fa8), hex(0xd62f83)));
    painter.strokeRoundedRect({11, 11, 248, 70}, 16, 2, Color{1, 1, 1, 0.35f});
    return art;
}

Bitmap exitDoor()
{
    Bitmap art = Painter::canvas(130, 130);
    Painter painter(art);
    painter.setShadow({0, 4}, Color{0, 0, 0, 0.4f}, 5);
    painter.fillRoundedRect({30, 12, 62, 106}, 6, hex(0x8a4b1f));
    painter.clearShadow();
    painter.fillRoundedRect({36, 18, 50, 94}, 4, Paint::vertical(18, 112, hex(0xc9793a), hex(0x9c5522)));
    painter.fillCircle({76, 66}, 5, hex(0xffd45a));
    // An arrow leaving through the door.
    painter.strokeLine({70, 66}, {118, 66}, 10, hex(0xffffff));
    // The shaft ends at 118, 8 pixels short of the tip at 126, so the head keeps its point.
    std::array<Vec2, 3> head{Vec2{106, 48}, Vec2{126, 66}, Vec2{106, 84}};
    painter.fillPolygon(head, hex(0xffffff));
    return art;
}

Bitmap naturalLook()
{
    Bitmap art = Painter::canvas(360, 640);
    Painter painter(art);
    // Daylight: a pale sky wash from the top, a sun glow in the corner and soft clouds along the edges,
    // clear of the middle where the games play.
    painter.fillRect({0, 0, 360, 300}, Paint::vertical(0, 300, Color{0.6f, 0.88f, 1, 0.5f}, Color{0.6f, 0.88f, 1, 0}));
    painter.fillCircle({360, 60}, 150, Paint::radial({360, 60}, 150, Color{1, 0.95f, 0.7f, 0.55f}, Color{1, 0.95f, 0.7f, 0}));
    // Four overlapping discs scaled by size, reaching about 1.6 size to either side of the centre.
    // The cloud at x = 18 with size 16 runs past the left edge and reaches only to about x = 44.
    auto cloud = [&](Vec2 at, float size) {
        // The first entry names its type so the list's element type can be deduced; the others
        // convert from braces.
        for (auto [dx, dy, r] : {std::array<float, 3>{0, 0, 1}, {-0.9f, 0.25f, 0.7f}, {0.9f, 0.25f, 0.75f}, {0.3f, -0.4f, 0.7f}})
            painter.fillCircle({at.x + dx * size, at.y + dy * size}, r * size, Color{1, 1, 1, 0.6f});
    };
    cloud({18, 250}, 16);
    cloud({345, 290}, 14);
    cloud({20, 470}, 12);
    cloud({342, 440}, 15);
    return art;
}

Bitmap discoLook()
{
    Bitmap art = Painter::canvas(360, 640);
    Painter painter(art);
    // Coloured spotlights from the corners and a scatter of sparkles, over whatever lies beneath.
    struct Spot {
        Vec2 at;
        float radius;
        Color color;
    };
    for (const Spot& spot : {Spot{{0, 0}, 300, hex(0xff3db4, 0.45f)}, Spot{{360, 60}, 280, hex(0x3de0ff, 0.4f)},
             Spot{{30, 600}, 260, hex(0xffd23d, 0.35f)}, Spot{{350, 620}, 280, hex(0xa64dff, 0.45f)}}) {
        // Fading to the same colour at alpha 0 changes only the opacity along the way, not the
        // hue.
        Color clear = spot.color;
        clear.a = 0;
        painter.fillCircle(spot.at, spot.radius, Paint::radial(spot.at, spot.radius, spot.color, clear));
    }
    for (int i = 0; i < 18; ++i) {
        // Large steps wrapped at the canvas size spread the points without a generator: i = 1
        // gives (168.7, 264.3), and i = 3 wraps to (72.1, 46.9).
        float x = std::fmod(37.0f + static_cast<float>(i) * 131.7f, 360.0f);
        float y = std::fmod(53.0f + static_cast<float>(i) * 211.3f, 640.0f);
        sparkle(painter, {x, y}, 3.0f + static_cast<float>(i % 3) * 2.0f, 0.75f);
    }
    return art;
}

} // namespace shell::art
