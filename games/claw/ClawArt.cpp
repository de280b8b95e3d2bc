/*
 * Paints the claw machine's pictures in code. Each public function makes a canvas of a fixed size,
 * draws on it through a Painter from back to front and returns the finished bitmap, so the order
 * of the calls decides what covers what. The pictures share no state beyond the constants below;
 * plates, bulbs and chrome bars come from common helpers, and one routine draws both arms.
 * Coordinates are picture pixels with y running down. A shadow set on the painter is cleared
 * before the parts that must not cast one.
 */
#include "games/claw/ClawArt.h"

#include "shell/art/ArtKit.h"
#include "shell/art/UiArt.h"

#include <array>
#include <cmath>

namespace ClawMachine::art {

using engine::Bitmap;
using engine::Color;
using engine::Paint;
using engine::Painter;
using engine::PixelRect;
using engine::Vec2;
using shell::art::darker;
using shell::art::hex;
using shell::art::lighter;
using shell::art::verticalStops;
using shell::art::withAlpha;

namespace {

// The rail, the cable, the head and the arms all take their metal from these three tones, so a
// change here recolours them together.
constexpr Color kChromeLight{0.96f, 0.97f, 1.0f, 1};
constexpr Color kChromeMid{0.70f, 0.73f, 0.80f, 1};
constexpr Color kChromeDark{0.36f, 0.38f, 0.46f, 1};
// The playfield's back wall and glass, in machine units.
constexpr float kWidth = 900;
// interior and glass both size their canvas from this pair, so the two pictures cover each other
// exactly. The dots and reflections inside them sit at fixed numbers and do not follow a change of
// width.
constexpr float kHeight = 850;

// A raised plate: a dark rim with a drop shadow, a gradient face inset by `inset`, a light edge.
void plate(Painter& painter, PixelRect rect, float radius, float inset, Color rim, engine::Paint face)
{
    // Only the rim casts the shadow. Left on, it would also fall from the face onto the rim.
    painter.setShadow({0, 8}, Color{0, 0, 0, 0.45f}, 12);
    painter.fillRoundedRect(rect, radius, rim);
    painter.clearShadow();
    // The rim is thinner on top than below, as if lit from above: an inset of 6 leaves 4.2 at the
    // top and 6 at the sides and bottom. The face's gradient is given in picture coordinates, not
    // relative to the rectangle, so a caller that moves a plate must move its stops too.
    PixelRect inner{rect.x + inset, rect.y + inset * 0.7f, rect.width - 2 * inset, rect.height - inset * 1.7f};
    painter.fillRoundedRect(inner, radius - inset, face);
    // The light edge lies 4 inside the face with a radius smaller by the same 4, which keeps the
    // corners parallel. The radius passed in must therefore exceed the inset plus 4.
    painter.strokeRoundedRect({inner.x + 4, inner.y + 4, inner.width - 8, inner.height - 8}, radius - inset - 4, 3,
                              Color{1, 1, 1, 0.3f});
}

// A row of small bulbs along a line, lit ones brighter.
void bulbs(Painter& painter, Vec2 from, Vec2 to, int count, float radius, float lit)
{
    for (int i = 0; i < count; ++i) {
        // A single bulb goes to the middle of the line, which also avoids dividing zero by zero.
        // Otherwise both ends get a bulb: 11 bulbs from y 60 to y 560 stand 50 apart.
        float t = count == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(count - 1);
        Vec2 at{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        // The halo goes under the bulb and is the only part that depends on `lit`: 0.6 gives its
        // centre an alpha of 0.27, 1 gives 0.45.
        painter.fillCircle(at, radius * 2.2f, Paint::radial(at, radius * 2.2f, Color{1, 0.95f, 0.6f, 0.45f * lit},
                                                           Color{1, 0.9f, 0.5f, 0}));
        painter.fillCircle(at, radius, Paint::radial({at.x - radius * 0.3f, at.y - radius * 0.3f}, radius * 1.2f,
                                                     Color{1, 1, 0.92f, 1}, hex(0xffc23a)));
    }
}

// A chrome bar between two points: dark rim, lighter body, a highlight along one side.
void chromeBar(Painter& painter, Vec2 from, Vec2 to, float width)
{
    painter.strokeLine(from, to, width, kChromeDark);
    painter.strokeLine(from, to, width * 0.72f, kChromeMid);
    float dx = to.x - from.x;
    float dy = to.y - from.y;
    float length = std::sqrt(dx * dx + dy * dy);
    // A vector at right angles to the bar, 0.18 of its width long, moves the highlight off the
    // centre line. From (55, 15) to (20, 145) at width 20 it is about (-3.5, -0.9), so the light
    // lies on the left; swapping the ends would move it to the other side. The two points must
    // differ, as the length is a divisor.
    Vec2 side{-dy / length * width * 0.18f, dx / length * width * 0.18f};
    painter.strokeLine({from.x + side.x, from.y + side.y}, {to.x + side.x, to.y + side.y}, width * 0.22f,
                       withAlpha(kChromeLight, 0.9f));
}

// One arm, the left one unless `mirrored`, in its 110 x 220 picture whose pivot is at (55, 15).
Bitmap arm(bool mirrored)
{
    // Only the shape is mirrored for the right arm. The shadow and the highlights on the joints
    // keep their offsets, so both arms look lit from the same direction.
    Bitmap art = Painter::canvas(110, 220);
    Painter painter(art);
    // Turns arm units, with the pivot as origin and y up, into picture pixels. The knee at (-35,
    // -130) lands on (20, 145) for the left arm and on (90, 145) for the right one.
    auto at = [mirrored](float x, float y) { return Vec2{55 + (mirrored ? -x : x), 15 - y}; };
    Vec2 pivot = at(0, 0);
    Vec2 knee = at(-35, -130);
    Vec2 tip = at(34, -190);
    painter.setShadow({3, 4}, Color{0, 0, 0, 0.35f}, 5);
    chromeBar(painter, pivot, knee, 20);
    painter.clearShadow();
    chromeBar(painter, knee, tip, 20);
    // The knee joint and a rubber pad on the finger.
    painter.fillCircle(knee, 12, Paint::radial({knee.x - 3, knee.y - 3}, 14, kChromeLight, kChromeDark));
    painter.fillCircle(knee, 4, kChromeDark);
    // The pad covers the last 30 percent of the finger. At 17 wide on a bar of 20 it leaves a thin
    // chrome line on either side.
    Vec2 pad{knee.x + (tip.x - knee.x) * 0.7f, knee.y + (tip.y - knee.y) * 0.7f};
    painter.strokeLine(pad, tip, 17, hex(0xd92d5b));
    painter.strokeLine(pad, tip, 6, Color{1, 1, 1, 0.25f});
    // Drawn last so that the cap hides the upper end of the bar.
    painter.fillCircle(pivot, 11, Paint::radial({pivot.x - 3, pivot.y - 3}, 13, kChromeLight, kChromeDark));
    return art;
}

} // namespace

Bitmap background()
{
    // The full qualification is needed: a bare `background` would find this function, which takes
    // no colours.
    return shell::art::background(hex(0x37c6ff), hex(0x081a4a));
}

Bitmap cabinet()
{
    Bitmap art = Painter::canvas(680, 660);
    Painter painter(art);
    plate(painter, {6, 4, 668, 646}, 40, 6, hex(0x8d0e2c),
          verticalStops(8, 638, {{0, hex(0xff5a6e)}, {0.5f, hex(0xe8243f)}, {1, hex(0xa90f2e)}}));
    // The window frame the playfield sits in.
    painter.fillRoundedRect({24, 14, 632, 592}, 22, hex(0x5a0718));
    // The darker opening leaves 6 of the frame showing at the sides and the bottom and 4 at the
    // top.
    painter.fillRoundedRect({30, 18, 620, 582}, 18, hex(0x1a0730));
    // Bulbs down both sides.
    bulbs(painter, {18, 60}, {18, 560}, 11, 4.5f, 1);
    // The column mirrors the left one: 680 - 18 = 662. Both stand in the strip between the plate's
    // edge and the window frame, and come after the frame so that their halos fall over its
    // border.
    bulbs(painter, {662, 60}, {662, 560}, 11, 4.5f, 1);
    // Base trim.
    painter.fillRoundedRect({40, 612, 600, 18}, 9, verticalStops(612, 630, {{0, hex(0xffe07a)}, {1, hex(0xc98a12)}}));
    return art;
}

Bitmap cabinetTop()
{
    // From the top of the screen down to the window: a dark band under the balance bar and the status
    // line (the claw's cable runs up behind it), then the header block with the rail.
    Bitmap art = Painter::canvas(720, 310);
    Painter painter(art);
    // The band reaches 10 below the plate's top edge at 160, so no gap opens between the two.
    painter.fillRect({0, 0, 720, 170}, verticalStops(0, 170, {{0, hex(0x0d0529)}, {1, hex(0x1b0b45)}}));
    // The plate ends at 308 in a picture 310 high. Its face ends at 302, so the rail, drawn
    // afterwards from 286 to 306, runs across the face's lower edge onto the rim.
    plate(painter, {20, 160, 680, 148}, 34, 6, hex(0x8d0e2c),
          verticalStops(164, 300, {{0, hex(0xff6b7d)}, {0.55f, hex(0xe8243f)}, {1, hex(0xb3122f)}}));
    // The rail the claw's cable runs along.
    painter.fillRoundedRect({44, 286, 632, 20}, 8,
                            verticalStops(286, 306, {{0, kChromeLight}, {0.5f, kChromeMid}, {1, kChromeDark}}));
    return art;
}

Bitmap marquee()
{
    Bitmap art = Painter::canvas(460, 104);
    Painter painter(art);
    // A radius of 47 is half the height of 94, which makes the ends of the sign full half circles.
    plate(painter, {4, 4, 452, 94}, 47, 6, hex(0xc98a12), verticalStops(9, 93, {{0, hex(0x7b3cff)}, {1, hex(0x3a108f)}}));
    // Dimmer halos than in marqueeGlow, so that the glow picture shows as a change.
    bulbs(painter, {48, 10}, {412, 10}, 12, 3.5f, 0.6f);
    bulbs(painter, {48, 93}, {412, 93}, 12, 3.5f, 0.6f);
    return art;
}

// Has the canvas size and the bulb rows of marquee, so the two line up when placed at the same
// spot; a bulb moved in one must be moved in the other.
Bitmap marqueeGlow()
{
    Bitmap art = Painter::canvas(460, 104);
    Painter painter(art);
    bulbs(painter, {48, 10}, {412, 10}, 12, 3.5f, 1);
    bulbs(painter, {48, 93}, {412, 93}, 12, 3.5f, 1);
    // Start and end are the same point, which places one bulb exactly there. These two end bulbs,
    // at 14 and 460 - 14, exist only in the glow.
    bulbs(painter, {14, 52}, {14, 52}, 1, 4, 1);
    bulbs(painter, {446, 52}, {446, 52}, 1, 4, 1);
    return art;
}

Bitmap interior()
{
    Bitmap art = Painter::canvas(static_cast<int>(kWidth), static_cast<int>(kHeight));
    Painter painter(art);
    painter.fillRect({0, 0, kWidth, kHeight},
                     verticalStops(0, kHeight, {{0, hex(0x2a0f5e)}, {0.6f, hex(0x4b1a8a)}, {1, hex(0x1a0838)}}));
    // A polka-dot back wall and a spotlight from above.
    for (int row = 0; row < 11; ++row) {
        for (int column = 0; column < 12; ++column) {
            // Odd rows shift by 38, half the column step of 76, to stagger the dots. The last row
            // lies at y 740, clear of the floor that starts at 790.
            float x = 40.0f + static_cast<float>(column) * 76.0f + (row % 2 == 0 ? 0 : 38);
            float y = 40.0f + static_cast<float>(row) * 70.0f;
            painter.fillCircle({x, y}, 9, Color{1, 1, 1, 0.06f});
        }
    }
    // The spotlight comes after the dots so that it brightens them too, and before the floor,
    // which covers its lower part.
    painter.fillEllipse({kWidth / 2, 40}, {420, 520}, Paint::radial({kWidth / 2, 40}, 520, Color{1, 0.9f, 1, 0.22f},
                                                                    Color{1, 0.9f, 1, 0}));
    // The prize floor along the bottom edge.
    painter.fillRect({0, kHeight - 60, kWidth, 60}, verticalStops(kHeight - 60, kHeight, {{0, hex(0xff74b8)}, {1, hex(0xa3246a)}}));
    painter.fillRect({0, kHeight - 60, kWidth, 5}, Color{1, 1, 1, 0.35f});
    return art;
}

// Every fill keeps a low alpha, 0.35 at most, because the heap and the claw must show through.
Bitmap glass()
{
    Bitmap art = Painter::canvas(static_cast<int>(kWidth), static_cast<int>(kHeight));
    Painter painter(art);
    // Two diagonal reflections and a soft frame of shade at the edges.
    std::array<Vec2, 4> wide{Vec2{120, 0}, Vec2{300, 0}, Vec2{40, kHeight}, Vec2{-140, kHeight}};
    // Corners go round the shape: top left, top right, bottom right, bottom left. Both edges shift
    // by 260 from top to bottom, so the band keeps its width, and its lower left corner lies
    // outside the picture.
    painter.fillPolygon(wide, Color{1, 1, 1, 0.07f});
    std::array<Vec2, 4> thin{Vec2{350, 0}, Vec2{395, 0}, Vec2{135, kHeight}, Vec2{90, kHeight}};
    painter.fillPolygon(thin, Color{1, 1, 1, 0.08f});
    // This band shifts by 220 instead of 260, so it stands slightly steeper than the other two.
    std::array<Vec2, 4> far{Vec2{780, 0}, Vec2{840, 0}, Vec2{620, kHeight}, Vec2{560, kHeight}};
    painter.fillPolygon(far, Color{1, 1, 1, 0.05f});
    painter.fillRect({0, 0, 26, kHeight}, Paint::linear({0, 0}, {26, 0}, Color{0, 0, 0, 0.35f}, Color{0, 0, 0, 0}));
    // The gradient runs inwards from the right edge, mirroring the shade on the left.
    painter.fillRect({kWidth - 26, 0, 26, kHeight},
                     Paint::linear({kWidth, 0}, {kWidth - 26, 0}, Color{0, 0, 0, 0.35f}, Color{0, 0, 0, 0}));
    painter.strokeRoundedRect({2, 2, kWidth - 4, kHeight - 4}, 10, 4, Color{1, 1, 1, 0.18f});
    return art;
}

Bitmap cable()
{
    Bitmap art = Painter::canvas(16, 980);
    Painter painter(art);
    // The shading runs across the 10 pixel strip, brightest at 0.4 of its width (x 7), which makes
    // it look round. The strokes over it repeat every 12 pixels.
    painter.fillRect({3, 0, 10, 980}, Paint::linear({3, 0}, {13, 0}, {{0, kChromeDark}, {0.4f, kChromeLight}, {1, kChromeDark}}));
    // The twist of the strands.
    for (float y = 0; y < 980; y += 12)
        painter.strokeLine({3, y + 10}, {13, y}, 1.5f, withAlpha(kChromeDark, 0.6f));
    return art;
}

Bitmap head()
{
    Bitmap art = Painter::canvas(170, 120);
    Painter painter(art);
    // Picture (x + 85, 60 - y) of the head's outline in claw units.
    std::array<Vec2, 6> outline{Vec2{23, 100}, Vec2{147, 100}, Vec2{147, 52}, Vec2{113, 16}, Vec2{57, 16}, Vec2{23, 52}};
    painter.setShadow({0, 5}, Color{0, 0, 0, 0.4f}, 7);
    // The dark outline stays visible as a rim around the smaller face drawn next, and it alone
    // casts the shadow.
    painter.fillPolygon(outline, kChromeDark);
    painter.clearShadow();
    std::array<Vec2, 6> face{Vec2{28, 96}, Vec2{142, 96}, Vec2{142, 54}, Vec2{111, 21}, Vec2{59, 21}, Vec2{28, 54}};
    // Both ends share y 0, so the shading changes only from left to right; its lightest point is
    // at about x 68.
    painter.fillPolygon(face, Paint::linear({28, 0}, {142, 0}, {{0, kChromeMid}, {0.35f, kChromeLight}, {1, kChromeDark}}));
    // A red dome light on top and a band of bolts.
    painter.fillEllipse({85, 22}, {24, 14}, Paint::radial({79, 17}, 26, hex(0xff9aa8), hex(0xd9143a)));
    painter.fillEllipse({80, 18}, {8, 4}, Color{1, 1, 1, 0.7f});
    painter.fillRoundedRect({30, 66, 110, 16}, 6, verticalStops(66, 82, {{0, hex(0xffe07a)}, {1, hex(0xc98a12)}}));
    // The bolts are symmetrical about the head's centre at x 85 and sit halfway down the band (66
    // to 82).
    for (float x : {44.0f, 65.0f, 85.0f, 105.0f, 126.0f})
        painter.fillCircle({x, 74}, 3.5f, hex(0x8a5a06));
    return art;
}

// Wrappers without arguments, so that registerAssets can pass them on like the other pictures.
Bitmap armLeft() { return arm(false); }
Bitmap armRight() { return arm(true); }

Bitmap deck()
{
    Bitmap art = Painter::canvas(700, 150);
    Painter painter(art);
    // The plate ends at 140, which leaves the last 10 pixels of the canvas for its shadow.
    plate(painter, {6, 6, 688, 134}, 30, 6, hex(0x8d0e2c), verticalStops(10, 132, {{0, hex(0xff5a6e)}, {1, hex(0xb3122f)}}));
    painter.fillRoundedRect({26, 20, 648, 100}, 20, verticalStops(20, 120, {{0, hex(0x2a0b4a)}, {1, hex(0x14052a)}}));
    painter.strokeRoundedRect({26, 20, 648, 100}, 20, 3, Color{1, 1, 1, 0.18f});
    return art;
}

Bitmap moveButton(bool pointsLeft)
{
    Bitmap art = Painter::canvas(112, 112);
    Painter painter(art);
    Color base = hex(0x2f8cff);
    painter.setShadow({0, 5}, Color{0, 0, 0, 0.45f}, 6);
    painter.fillCircle({56, 58}, 50, darker(base, 0.45f));
    painter.clearShadow();
    // The bright disc is smaller and higher than the dark one under it: 2 pixels of rim show at
    // the top and 10 at the bottom, which gives the button its thickness.
    painter.fillCircle({56, 52}, 46, Paint::radial({46, 38}, 60, lighter(base, 0.35f), darker(base, 0.15f)));
    painter.fillEllipse({56, 34}, {30, 14}, Color{1, 1, 1, 0.3f});
    float direction = pointsLeft ? -1.0f : 1.0f;
    // The tip is 24 from the centre and the base 14 on the other side. Pointing right, the tip is
    // at x 80 and the base at 42; pointing left, they are at 32 and 70.
    std::array<Vec2, 3> arrow{Vec2{56 + direction * 24, 52}, Vec2{56 - direction * 14, 28}, Vec2{56 - direction * 14, 76}};
    painter.setShadow({0, 3}, Color{0, 0, 0, 0.35f}, 3);
    painter.fillPolygon(arrow, Color{1, 1, 1, 1});
    painter.clearShadow();
    return art;
}

} // namespace ClawMachine::art
