/*
 * Paints three square bitmaps for one round control. Each public function makes its own canvas and
 * paints from back to front, so the order of the calls decides what covers what. The centre and
 * the ring radii are shared constants, which is why the separate images line up when stacked. The
 * gift box has a helper of its own whose main proportions follow from the width it is given.
 */
#include "retention/RetentionArt.h"

#include "shell/art/ArtKit.h"

namespace retention::art {

using engine::Bitmap;
using engine::Color;
using engine::Paint;
using engine::Painter;
using engine::Vec2;
using shell::art::darker;
using shell::art::hex;
using shell::art::lighter;

namespace {

constexpr float kSize = kHourlySize;
constexpr Vec2 kCentre {kSize / 2, kSize / 2};
// With a size of 124 the ring runs from radius 45 to 59 around (62, 62), leaving 3 pixels to the
// canvas edge.
constexpr float kRingOuter = kSize / 2 - 3;
constexpr float kRingInner = kRingOuter - 14;

// The y axis points down. For the call below, with centre y 68 and width 49.5, the lid spans about
// 49.2 to 62.1 and the box goes on down to about 92.8. The box is 0.86 of the width, so the lid
// juts out on both sides.
void giftBox(Painter& painter, Vec2 centre, float width)
{
    const Color red = hex(0xff3d6e);
    const Color gold = hex(0xffd23f);
    float half = width / 2;
    float lidHeight = width * 0.26f;
    float boxTop = centre.y - width * 0.12f;
    float boxHeight = width * 0.62f;
    // The shadow stays in force until clearShadow(), so box and lid cast one while the ribbon and
    // bow do not.
    painter.setShadow({0, 3}, Color {0, 0, 0, 0.35f}, 4);
    painter.fillRoundedRect({centre.x - half * 0.86f, boxTop, width * 0.86f, boxHeight}, 6,
                            Paint::vertical(boxTop, boxTop + boxHeight, red, darker(red, 0.3f)));
    painter.fillRoundedRect({centre.x - half, boxTop - lidHeight, width, lidHeight}, 6,
                            Paint::vertical(boxTop - lidHeight, boxTop, lighter(red, 0.25f), red));
    painter.clearShadow();
    // The ribbon across box and lid, and its bow.
    float ribbon = width * 0.16f;
    painter.fillRect({centre.x - ribbon / 2, boxTop - lidHeight, ribbon, lidHeight + boxHeight},
                     Paint::vertical(boxTop - lidHeight, boxTop + boxHeight, lighter(gold, 0.2f), darker(gold, 0.15f)));
    painter.fillEllipse({centre.x - width * 0.2f, boxTop - lidHeight - width * 0.09f}, {width * 0.2f, width * 0.12f}, gold);
    painter.fillEllipse({centre.x + width * 0.2f, boxTop - lidHeight - width * 0.09f}, {width * 0.2f, width * 0.12f}, gold);
    // Smaller dark ellipses on the same centres make the loops look hollow. The knot follows them,
    // covering the point where the loops meet.
    painter.fillEllipse({centre.x - width * 0.2f, boxTop - lidHeight - width * 0.09f}, {width * 0.09f, width * 0.05f},
                        darker(gold, 0.35f));
    painter.fillEllipse({centre.x + width * 0.2f, boxTop - lidHeight - width * 0.09f}, {width * 0.09f, width * 0.05f},
                        darker(gold, 0.35f));
    painter.fillCircle({centre.x, boxTop - lidHeight - width * 0.07f}, width * 0.09f, lighter(gold, 0.1f));
    painter.fillRect({centre.x - half * 0.86f + 6, boxTop + 4, width * 0.18f, boxHeight - 10}, Color {1, 1, 1, 0.18f});
}

} // namespace

Bitmap hourlyGift()
{
    Bitmap art = Painter::canvas(kHourlySize, kHourlySize);
    Painter painter(art);
    const Color base = hex(0x7b3cf0);
    painter.setShadow({0, 4}, Color {0, 0, 0, 0.4f}, 5);
    // A full disc lies under everything and casts the shadow for the whole button; the shadow is
    // cleared before the ring so that the ring adds none.
    painter.fillCircle(kCentre, kRingOuter, hex(0xffe07a));
    painter.clearShadow();
    painter.fillRing(kCentre, kRingInner, kRingOuter,
                     Paint::vertical(kCentre.y - kRingOuter, kCentre.y + kRingOuter, hex(0xfff2b0), hex(0xe89a12)));
    // The face has radius 44, one less than the ring's inner edge, so a thin line of the pale disc
    // shows between them. Moving the gradient's centre up by 12 puts the light above the middle.
    painter.fillCircle(kCentre, kRingInner - 1,
                       Paint::radial({kCentre.x, kCentre.y - 12}, kRingInner, lighter(base, 0.35f), darker(base, 0.35f)));
    // The gloss covers y 26 to 53, exactly the span of its gradient, so it fades out towards its
    // lower edge.
    painter.fillEllipse({kCentre.x, kCentre.y - kRingInner * 0.5f}, {kRingInner * 0.68f, kRingInner * 0.3f},
                        Paint::vertical(kCentre.y - kRingInner * 0.8f, kCentre.y - kRingInner * 0.2f, Color {1, 1, 1, 0.35f},
                                        Color {1, 1, 1, 0.02f}));
    giftBox(painter, {kCentre.x, kCentre.y + 6}, kRingInner * 1.1f);
    shell::art::sparkle(painter, {kCentre.x + kRingInner * 0.62f, kCentre.y - kRingInner * 0.55f}, 8, 0.9f);
    return art;
}

Bitmap goldRing()
{
    Bitmap art = Painter::canvas(kHourlySize, kHourlySize);
    Painter painter(art);
    painter.fillRing(kCentre, kRingInner, kRingOuter,
                     Paint::vertical(kCentre.y - kRingOuter, kCentre.y + kRingOuter, hex(0xfff4b8), hex(0xf2a10f)));
    painter.strokeCircle(kCentre, kRingOuter - 0.5f, 1.5f, Color {1, 1, 1, 0.55f});
    painter.strokeCircle(kCentre, kRingInner + 0.5f, 1.5f, darker(hex(0xe89a12), 0.3f));
    return art;
}

Bitmap progressRing()
{
    Bitmap art = Painter::canvas(kHourlySize, kHourlySize);
    Painter painter(art);
    // One pixel wider than the gold ring on both sides (44 to 60 against 45 to 59), so no gold
    // edge peeks out around it.
    painter.fillRing(kCentre, kRingInner - 1, kRingOuter + 1, Color {0.1f, 0.04f, 0.22f, 0.92f});
    return art;
}

} // namespace retention::art
