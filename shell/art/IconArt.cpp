/*
 * Paints the reward icons. Each icon function takes a fresh canvas from blank, binds a Painter to
 * it, lays shapes from back to front and returns the bitmap, so the calls share nothing but the
 * constants. The coin and gem icons place ArtKit's shapes, while the others are drawn here, built
 * from darker shadowed shapes with lighter ones on top. Many coordinates are written out for a 128
 * pixel square and do not follow a change of kIconSize.
 */
#include "shell/art/IconArt.h"

#include "shell/art/ArtKit.h"

#include <array>
#include <cmath>

namespace shell::art {

using engine::Bitmap;
using engine::Color;
using engine::Paint;
using engine::Painter;
using engine::Vec2;

namespace {

constexpr float kSize = kIconSize;
constexpr Vec2 kCentre{kSize / 2, kSize / 2};

Bitmap blank() { return Painter::canvas(kIconSize, kIconSize); }

} // namespace

Bitmap coinIcon()
{
    Bitmap art = blank();
    Painter painter(art);
    // Radius 53.76 around (64, 62) spans about 8 to 116 down the icon; the 2 pixel lift leaves
    // room for the shadow below.
    coin(painter, {kCentre.x, kCentre.y - 2}, kSize * 0.42f);
    return art;
}

Bitmap coinStackIcon()
{
    Bitmap art = blank();
    Painter painter(art);
    // The two back coins come first, so the larger one overlaps them.
    coin(painter, {44, 78}, 34);
    coin(painter, {86, 74}, 34);
    coin(painter, {64, 50}, 38);
    return art;
}

Bitmap gemIcon(Color base)
{
    Bitmap art = blank();
    Painter painter(art);
    gem(painter, {kCentre.x, kCentre.y + 2}, kSize * 0.86f, base);
    return art;
}

Bitmap diamondIcon()
{
    Bitmap art = blank();
    Painter painter(art);
    gem(painter, {kCentre.x, kCentre.y + 2}, kSize * 0.86f, hex(0x8fe8ff));
    // Set near the right end of the gem's table, which runs to x = 91.5.
    sparkle(painter, {98, 30}, 16);
    return art;
}

Bitmap starIcon()
{
    Bitmap art = blank();
    Painter painter(art);
    Vec2 centre{kCentre.x, kCentre.y + 4};
    painter.setShadow({0, 4}, Color{0.3f, 0.12f, 0, 0.45f}, 6);
    painter.fillStar(centre, 58, 27, 5, hex(0xd9860b));
    painter.clearShadow();
    painter.fillStar(centre, 51, 23, 5,
                     Paint::radial({centre.x - 12, centre.y - 18}, 70,
                                   {{0, hex(0xfffbd0)}, {0.4f, hex(0xffd83a)}, {1, hex(0xf4a418)}}));
    // Same centre, radii and point count as the lit star, so the line runs along its edge; both
    // must change together.
    auto outline = Painter::starOutline(centre, 51, 23, 5);
    painter.strokePolyline(outline, 2.5f, Color{1, 1, 1, 0.55f}, true);
    painter.fillEllipse({centre.x - 14, centre.y - 16}, {12, 7}, Color{1, 1, 1, 0.6f});
    return art;
}

Bitmap heartIcon()
{
    Bitmap art = blank();
    Painter painter(art);
    Vec2 centre{kCentre.x, kCentre.y + 2};
    painter.setShadow({0, 4}, Color{0.3f, 0, 0.05f, 0.45f}, 6);
    painter.fillHeart(centre, 112, hex(0xa3122e));
    painter.clearShadow();
    painter.fillHeart({centre.x, centre.y - 2}, 102,
                      Paint::radial({centre.x - 20, centre.y - 26}, 90,
                                    {{0, hex(0xff9aa8)}, {0.35f, hex(0xff3d5c)}, {1, hex(0xc4143a)}}));
    painter.fillEllipse({centre.x - 24, centre.y - 22}, {14, 9}, Color{1, 1, 1, 0.65f});
    return art;
}

Bitmap energyIcon()
{
    Bitmap art = blank();
    Painter painter(art);
    const std::array<Vec2, 7> bolt{Vec2{76, 4}, Vec2{24, 72}, Vec2{58, 72}, Vec2{44, 124},
                                   Vec2{104, 50}, Vec2{70, 50}, Vec2{92, 4}};
    Vec2 centre{64, 62};
    std::array<Vec2, 7> inner{};
    // Pulls each corner 20 percent towards (64, 62) for the lit shape, leaving a dark rim: (76, 4)
    // becomes (73.6, 15.6) and (44, 124) becomes (48, 111.6).
    for (std::size_t i = 0; i < bolt.size(); ++i)
        inner[i] = centre + (bolt[i] - centre) * 0.8f;
    painter.setShadow({0, 4}, Color{0.2f, 0.1f, 0, 0.45f}, 6);
    painter.fillPolygon(bolt, hex(0xd77a00));
    painter.clearShadow();
    painter.fillPolygon(inner, Paint::vertical(10, 112, hex(0xfff59a), hex(0xffa41b)));
    painter.strokeLine({74, 16}, {46, 56}, 4, Color{1, 1, 1, 0.6f});
    return art;
}

Bitmap moneyIcon()
{
    Bitmap art = blank();
    Painter painter(art);
    // Three banknotes fanned out, the front one with a seal and a dollar sign.
    auto note = [&](float dy, float shade) {
        // A negative dy lifts the note: -18 puts its top at 16, while the front note's sits at 34.
        engine::PixelRect rect{10, 34 + dy, 108, 62};
        painter.setShadow({0, 3}, Color{0, 0.15f, 0, 0.4f}, 5);
        painter.fillRoundedRect(rect, 8, darker(hex(0x2f9e44), shade));
        painter.clearShadow();
        // With shade 0.25 the amount is -0.15, and lighter with a negative amount darkens, so the
        // notes further back come out duller.
        painter.fillRoundedRect({rect.x + 4, rect.y + 4, rect.width - 8, rect.height - 8}, 6,
                                Paint::vertical(rect.y, rect.y + rect.height, lighter(hex(0x7be08a), 0.1f - shade),
                                                darker(hex(0x3fb653), shade)));
    };
    note(-18, 0.25f);
    note(-9, 0.12f);
    note(0, 0);
    Vec2 seal{64, 65};
    painter.fillCircle(seal, 22, hex(0x1f7a30));
    painter.fillCircle(seal, 19, hex(0xc9f7c9));
    std::array<Vec2, 9> s{Vec2{72, 55}, Vec2{66, 52}, Vec2{59, 53}, Vec2{56, 59}, Vec2{64, 65},
                          Vec2{72, 70}, Vec2{69, 77}, Vec2{61, 78}, Vec2{55, 75}};
    painter.strokePolyline(s, 4, hex(0x1f7a30));
    // The bar runs 5 pixels past the curve at both ends, which spans 52 to 78.
    painter.strokeLine({64, 47}, {64, 83}, 3, hex(0x1f7a30));
    painter.fillCircle({24, 48}, 5, hex(0x1f7a30, 0.5f));
    painter.fillCircle({104, 82}, 5, hex(0x1f7a30, 0.5f));
    return art;
}

Bitmap skullIcon()
{
    Bitmap art = blank();
    Painter painter(art);
    painter.setShadow({0, 4}, Color{0, 0, 0, 0.45f}, 6);
    painter.fillCircle({64, 54}, 40, hex(0xd8d8e0));
    painter.clearShadow();
    // The jaw comes after clearShadow so that it casts no shadow on the skull above it.
    painter.fillRoundedRect({40, 70, 48, 36}, 10, hex(0xd8d8e0));
    painter.fillCircle({64, 52}, 37, Paint::radial({52, 40}, 50, hex(0xffffff), hex(0xbfc0cc)));
    painter.fillRoundedRect({43, 72, 42, 31}, 9, Paint::vertical(72, 103, hex(0xf2f2f6), hex(0xb8b9c6)));
    painter.fillEllipse({49, 58}, {11, 12}, hex(0x2b2236));
    painter.fillEllipse({79, 58}, {11, 12}, hex(0x2b2236));
    std::array<Vec2, 3> nose{Vec2{64, 70}, Vec2{58, 81}, Vec2{70, 81}};
    painter.fillPolygon(nose, hex(0x2b2236));
    // Three teeth 6 wide with gaps of 3, from 52 to 76, centred on x = 64.
    for (float x : {52.0f, 61.0f, 70.0f})
        painter.fillRoundedRect({x, 90, 6, 12}, 2, hex(0x6d6a7c));
    return art;
}

} // namespace shell::art
