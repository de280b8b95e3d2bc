/*
 * Paints the shapes and shades that the icon and panel art is built from. The colour helpers work
 * on plain values, with lighter and darker both going through mix; the shape functions layer fills
 * from back to front on the painter they are given. A shadow set on the painter applies to what is
 * painted until clearShadow, so a shape that sets one clears it after its lowest layer, and the
 * layers above cast none.
 */
#include "shell/art/ArtKit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <utility>

namespace shell::art {

using engine::Color;
using engine::Paint;
using engine::Painter;
using engine::PixelRect;
using engine::Vec2;

Color hex(std::uint32_t rgb, float alpha)
{
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

// Linear in all four channels, alpha included: t = 0 gives a, t = 1 gives b. t is not clamped, so
// a value outside 0..1 runs past the end colour.
Color mix(Color a, Color b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// White and black take the alpha of c, so shading leaves opacity alone. A channel at 0.6 lightened
// by 0.25 becomes 0.7.
Color lighter(Color c, float amount) { return mix(c, Color{1, 1, 1, c.a}, amount); }
Color darker(Color c, float amount) { return mix(c, Color{0, 0, 0, c.a}, amount); }
Color withAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

Paint verticalStops(float top, float bottom, std::vector<engine::GradientStop> stops)
{
    return Paint::linear({0, top}, {0, bottom}, std::move(stops));
}

void glossyTile(Painter& painter, PixelRect rect, float radius, Color base)
{
    // The visible base edge is 8 percent of the height but at least 4 pixels: a 100 pixel tile
    // gets 8, a 40 pixel tile 4 instead of 3.2.
    float depth = std::max(4.0f, rect.height * 0.08f);
    PixelRect face{rect.x, rect.y, rect.width, rect.height - depth};
    painter.setShadow({0, depth * 0.6f}, Color{0, 0, 0, 0.35f}, depth);
    painter.fillRoundedRect(rect, radius, darker(base, 0.45f));
    painter.clearShadow();
    painter.fillRoundedRect(face, radius,
                            Paint::vertical(face.y, face.y + face.height, lighter(base, 0.25f), darker(base, 0.12f)));
    painter.strokeRoundedRect({face.x + 2, face.y + 2, face.width - 4, face.height - 4}, radius - 2, 3,
                              Color{1, 1, 1, 0.35f});
    // The band runs from 8 to 46 percent of the face's height. Its corner radius is held to half
    // its own height, as a very round tile would otherwise ask for corners larger than the band.
    PixelRect gloss{face.x + face.width * 0.06f, face.y + face.height * 0.08f, face.width * 0.88f,
                    face.height * 0.38f};
    painter.fillRoundedRect(gloss, std::min(radius, gloss.height * 0.5f),
                            Paint::vertical(gloss.y, gloss.y + gloss.height, Color{1, 1, 1, 0.45f},
                                            Color{1, 1, 1, 0.05f}));
}

void coin(Painter& painter, Vec2 centre, float radius)
{
    Color rim = hex(0xc77d0a);
    painter.setShadow({0, radius * 0.08f}, Color{0.25f, 0.1f, 0, 0.45f}, radius * 0.12f);
    painter.fillCircle(centre, radius, rim);
    painter.clearShadow();
    painter.fillCircle(centre, radius * 0.92f,
                       Paint::radial({centre.x - radius * 0.3f, centre.y - radius * 0.35f}, radius * 1.3f,
                                     {{0, hex(0xfff3a0)}, {0.45f, hex(0xffcc2e)}, {1, hex(0xe39a12)}}));
    // Below a radius of about 21 the 7 percent ring would be thinner than 1.5 pixels, so the floor
    // takes over.
    painter.strokeCircle(centre, radius * 0.72f, std::max(1.5f, radius * 0.07f), hex(0xd18b0f, 0.9f));
    // The darker star lies under a smaller one shifted up and left; the edge left showing makes
    // the star look raised.
    painter.fillStar(centre, radius * 0.46f, radius * 0.2f, 5, hex(0xe8a215));
    painter.fillStar({centre.x - radius * 0.03f, centre.y - radius * 0.04f}, radius * 0.42f, radius * 0.18f, 5,
                     Paint::vertical(centre.y - radius * 0.4f, centre.y + radius * 0.4f, hex(0xfff6c0),
                                     hex(0xffc93a)));
    painter.fillEllipse({centre.x - radius * 0.35f, centre.y - radius * 0.48f}, {radius * 0.28f, radius * 0.14f},
                        Color{1, 1, 1, 0.55f});
}

// The shape is size wide but only 0.82 size tall: for size 100 the table lies 36 above the centre,
// the girdle 8 above and the point 46 below.
void gem(Painter& painter, Vec2 centre, float size, Color base)
{
    float w = size * 0.5f;
    float top = centre.y - size * 0.36f;
    float girdle = centre.y - size * 0.08f;
    float bottom = centre.y + size * 0.46f;
    float tableHalf = w * 0.5f;
    std::array<Vec2, 5> outline{Vec2{centre.x - tableHalf, top}, Vec2{centre.x + tableHalf, top},
                                Vec2{centre.x + w, girdle}, Vec2{centre.x, bottom}, Vec2{centre.x - w, girdle}};
    painter.setShadow({0, size * 0.05f}, Color{0, 0, 0, 0.35f}, size * 0.06f);
    painter.fillPolygon(outline, darker(base, 0.35f));
    painter.clearShadow();
    // Crown: the band between table and girdle, three facets.
    std::array<Vec2, 4> crownLeft{Vec2{centre.x - tableHalf, top}, Vec2{centre.x - tableHalf * 0.35f, top},
                                  Vec2{centre.x - w * 0.45f, girdle}, Vec2{centre.x - w, girdle}};
    // Neighbouring facets share their corner points, so the crown has no gaps; changing 0.35 or
    // 0.45 in one facet means changing it in the others, and 0.45 in the pavilion too.
    std::array<Vec2, 4> crownMid{Vec2{centre.x - tableHalf * 0.35f, top}, Vec2{centre.x + tableHalf * 0.35f, top},
                                 Vec2{centre.x + w * 0.45f, girdle}, Vec2{centre.x - w * 0.45f, girdle}};
    std::array<Vec2, 4> crownRight{Vec2{centre.x + tableHalf * 0.35f, top}, Vec2{centre.x + tableHalf, top},
                                   Vec2{centre.x + w, girdle}, Vec2{centre.x + w * 0.45f, girdle}};
    painter.fillPolygon(crownLeft, lighter(base, 0.35f));
    painter.fillPolygon(crownMid, lighter(base, 0.55f));
    painter.fillPolygon(crownRight, base);
    // Pavilion: the point below the girdle, lit from the left.
    std::array<Vec2, 3> pavLeft{Vec2{centre.x - w, girdle}, Vec2{centre.x - w * 0.45f, girdle}, Vec2{centre.x, bottom}};
    std::array<Vec2, 3> pavMid{Vec2{centre.x - w * 0.45f, girdle}, Vec2{centre.x + w * 0.45f, girdle},
                               Vec2{centre.x, bottom}};
    std::array<Vec2, 3> pavRight{Vec2{centre.x + w * 0.45f, girdle}, Vec2{centre.x + w, girdle}, Vec2{centre.x, bottom}};
    painter.fillPolygon(pavLeft, base);
    painter.fillPolygon(pavMid, darker(base, 0.15f));
    painter.fillPolygon(pavRight, darker(base, 0.4f));
    painter.strokePolyline(outline, std::max(1.5f, size * 0.025f), Color{1, 1, 1, 0.5f}, true);
    sparkle(painter, {centre.x - w * 0.35f, top + size * 0.06f}, size * 0.12f, 0.9f);
}

void sparkle(Painter& painter, Vec2 centre, float radius, float alpha)
{
    painter.fillCircle(centre, radius * 0.9f, Paint::radial(centre, radius * 0.9f, Color{1, 1, 1, 0.5f * alpha},
                                                            Color{1, 1, 1, 0}));
    painter.fillStar(centre, radius, radius * 0.18f, 4, Color{1, 1, 1, alpha});
}

void scatterSparkles(Painter& painter, unsigned seed, int count, float alpha)
{
    // The generator's sequence is fixed by the C++ standard, and each sparkle takes three draws in
    // the order x, y, size, so raising count keeps the earlier sparkles where they were. Seeds 0
    // and 1 give the same pattern.
    std::minstd_rand place(seed);
    auto width = static_cast<unsigned>(painter.width());
    auto height = static_cast<unsigned>(painter.height());
    for (int i = 0; i < count; ++i) {
        float x = static_cast<float>(place() % width);
        float y = static_cast<float>(place() % height);
        sparkle(painter, {x, y}, 5.0f + static_cast<float>(place() % 9), alpha);
    }
}

void goldFrame(Painter& painter, PixelRect rect, float radius)
{
    painter.setShadow({0, 14}, Color{0, 0, 0, 0.5f}, 18);
    painter.fillRoundedRect(rect, radius, hex(0xffd45a));
    painter.clearShadow();
    PixelRect inner{rect.x + 8, rect.y + 8, rect.width - 16, rect.height - 16};
    painter.fillRoundedRect(inner, radius - 6, Paint::vertical(inner.y, inner.y + inner.height, hex(0xfff0a0), hex(0xc7800f)));
}

} // namespace shell::art
