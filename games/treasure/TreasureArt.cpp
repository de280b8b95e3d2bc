/*
 * Paints the treasure hunt's sprites in code and returns them as bitmaps. Shapes are laid from
 * back to front, so later calls cover earlier ones and their order is part of the picture. Both
 * chest states share one body helper and one canvas size, which keeps the body on the same spot
 * when one sprite replaces the other. The painter's shadow is a setting that lasts until cleared,
 * so it brackets just the shapes meant to cast one.
 */
#include "games/treasure/TreasureArt.h"

#include "engine/gfx/Painter.h"
#include "shell/art/ArtKit.h"
#include "shell/art/UiArt.h"

#include <array>
#include <cmath>

namespace TreasureHunt::art {

using engine::Bitmap;
using engine::Color;
using engine::Paint;
using engine::Painter;
using engine::PixelRect;
using engine::Vec2;
using shell::art::darker;
using shell::art::hex;
using shell::art::lighter;
using shell::art::sparkle;
using shell::art::verticalStops;

namespace {

// Float copies of the header's int sizes, so the layout arithmetic below stays in floats. With 190
// by 170 the body spans x 18 to 172 and y 78 to 156.
constexpr float kW = kChestWidth;
constexpr float kH = kChestHeight;
// The chest's body: the lower box under the lid.
constexpr PixelRect kBody{18, 78, kW - 36, kH - 92};

const Color kWoodLight = hex(0xc8773a);
const Color kWoodDark = hex(0x6e3412);
const Color kGold = hex(0xffd45a);
const Color kGoldDark = hex(0xb8760c);

// Takes the top and bottom of the shape to fill, in canvas coordinates, so the light-to-dark sweep
// covers that shape wherever it stands. Passing another shape's range would shift the shading.
Paint goldBand(float top, float bottom) { return Paint::vertical(top, bottom, hex(0xfff0a0), kGoldDark); }

// The lower box: planks, gold corner bands, a dark seam under the lid.
void chestBody(Painter& painter)
{
    painter.setShadow({0, 8}, Color{0, 0, 0, 0.45f}, 10);
    painter.fillRoundedRect(kBody, 12, kWoodDark);
    painter.clearShadow();
    PixelRect face{kBody.x + 4, kBody.y + 4, kBody.width - 8, kBody.height - 10};
    painter.fillRoundedRect(face, 9, Paint::vertical(face.y, face.y + face.height, kWoodLight, hex(0x8a4418)));
    // Two seams split the face into three planks: the face starts at y 82 and is 68 high, so they
    // fall near 104.7 and 127.3.
    for (int i = 1; i < 3; ++i) {
        float y = face.y + face.height * static_cast<float>(i) / 3;
        painter.strokeLine({face.x + 6, y}, {face.x + face.width - 6, y}, 2, Color{0.25f, 0.1f, 0.02f, 0.45f});
    }
    // The right band starts 24 before the body's right edge because it is 18 wide and keeps the
    // same 6 pixel inset as the left one: 24 to 42 and 148 to 166.
    for (float x : {kBody.x + 6, kBody.x + kBody.width - 24}) {
        painter.fillRoundedRect({x, kBody.y, 18, kBody.height - 4}, 4, goldBand(kBody.y, kBody.y + kBody.height));
        for (float y : {kBody.y + 12, kBody.y + kBody.height - 18})
            painter.fillCircle({x + 9, y}, 3.2f, hex(0xfff6c8));
    }
}

// The lock plate with its keyhole, on the seam between lid and body.
void lockPlate(Painter& painter, Vec2 centre)
{
    painter.setShadow({0, 3}, Color{0, 0, 0, 0.4f}, 4);
    painter.fillRoundedRect({centre.x - 19, centre.y - 20, 38, 44}, 9, goldBand(centre.y - 20, centre.y + 24));
    painter.clearShadow();
    painter.strokeRoundedRect({centre.x - 16, centre.y - 17, 32, 38}, 7, 2, Color{1, 1, 1, 0.55f});
    painter.fillCircle({centre.x, centre.y - 2}, 6, hex(0x3a1a06));
    // The slot's top edge lies 3 below the middle of the round hole, whose radius is 6, so the two
    // overlap and read as one keyhole.
    std::array<Vec2, 3> slot{Vec2{centre.x - 4, centre.y + 1}, Vec2{centre.x + 4, centre.y + 1}, Vec2{centre.x, centre.y + 13}};
    painter.fillPolygon(slot, hex(0x3a1a06));
}

} // namespace

Bitmap background()
{
    Bitmap art = shell::art::background(hex(0x35c46b), hex(0x052417));
    Painter painter(art);
    // Gold dust drifting over the jungle glow.
    shell::art::scatterSparkles(painter, 11, 26, 0.35f);
    return art;
}

Bitmap board()
{
    Bitmap art = Painter::canvas(660, 580);
    Painter painter(art);
    shell::art::goldFrame(painter, {8, 8, 644, 560}, 44);
    PixelRect deck{28, 28, 604, 520};
    painter.fillRoundedRect(deck, 30, Paint::vertical(deck.y, deck.y + deck.height, hex(0x8a4a1c), hex(0x4a2008)));
    // Planks across the deck, each with a lighter top edge and a little grain.
    for (int i = 0; i < 8; ++i) {
        float y = deck.y + 10 + static_cast<float>(i) * 64;
        painter.strokeLine({deck.x + 14, y}, {deck.x + deck.width - 14, y}, 2, Color{0.1f, 0.03f, 0, 0.5f});
        painter.strokeLine({deck.x + 14, y + 3}, {deck.x + deck.width - 14, y + 3}, 1.5f, Color{1, 0.8f, 0.5f, 0.12f});
    }
    // Nine soft berths where the chests stand.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Centres fall at x 130, 330, 530 and y 125, 300, 475. The shade is drawn 60 lower, at
            // the foot of a chest centred there, so a change to this grid must be matched by
            // wherever the chests are placed.
            Vec2 centre{130 + static_cast<float>(column) * 200, 125 + static_cast<float>(row) * 175};
            painter.fillEllipse({centre.x, centre.y + 60}, {82, 20}, Paint::radial({centre.x, centre.y + 60}, 84,
                                Color{0, 0, 0, 0.45f}, Color{0, 0, 0, 0}));
        }
    }
    // The rivets sit 16 in from the deck's edges on both axes: 28 + 16 = 44 on the left and top,
    // 632 - 16 = 616 on the right, 548 - 16 = 532 at the bottom.
    for (Vec2 rivet : {Vec2{44, 44}, Vec2{616, 44}, Vec2{44, 532}, Vec2{616, 532}}) {
        painter.fillCircle(rivet, 9, goldBand(rivet.y - 9, rivet.y + 9));
        painter.fillCircle({rivet.x - 2, rivet.y - 3}, 3, Color{1, 1, 1, 0.7f});
    }
    painter.strokeRoundedRect({deck.x + 4, deck.y + 4, deck.width - 8, deck.height - 8}, 26, 2, Color{1, 1, 1, 0.12f});
    return art;
}

Bitmap closedChest()
{
    Bitmap art = Painter::canvas(kChestWidth, kChestHeight);
    Painter painter(art);
    // The body goes first because the lid, from y 20 to 86, must cover the body's top 8 pixels and
    // hide the joint.
    chestBody(painter);
    // The domed lid.
    PixelRect lid{kBody.x - 4, 20, kBody.width + 8, 66};
    painter.setShadow({0, 4}, Color{0, 0, 0, 0.35f}, 6);
    painter.fillRoundedRect(lid, 30, kWoodDark);
    painter.clearShadow();
    PixelRect lidFace{lid.x + 4, lid.y + 4, lid.width - 8, lid.height - 10};
    painter.fillRoundedRect(lidFace, 26, Paint::vertical(lidFace.y, lidFace.y + lidFace.height, lighter(kWoodLight, 0.2f), kWoodLight));
    // Uses the same x positions as the bands in chestBody, so the straps run on from lid to body;
    // change both together.
    for (float x : {kBody.x + 6, kBody.x + kBody.width - 24})
        painter.fillRoundedRect({x, lid.y + 2, 18, lid.height - 4}, 6, goldBand(lid.y, lid.y + lid.height));
    painter.fillRect({lid.x, lid.y + lid.height - 10, lid.width, 10}, goldBand(lid.y + lid.height - 10, lid.y + lid.height));
    // Gloss along the dome.
    painter.fillRoundedRect({lidFace.x + 24, lidFace.y + 6, lidFace.width - 48, 16}, 8,
                            Paint::vertical(lidFace.y + 6, lidFace.y + 22, Color{1, 1, 1, 0.4f}, Color{1, 1, 1, 0.02f}));
    // Drawn after the lid's gold rim so that the plate lies over it. The centre is (95, 84), which
    // makes the plate reach from y 64 to 108, across lid and body.
    lockPlate(painter, {kW / 2, lid.y + lid.height - 2});
    sparkle(painter, {kBody.x + kBody.width - 14, lid.y + 8}, 12, 0.9f);
    return art;
}

Bitmap openChest()
{
    Bitmap art = Painter::canvas(kChestWidth, kChestHeight);
    Painter painter(art);
    // The lid thrown back: its dark inside faces us above the body.
    PixelRect lidInside{kBody.x + 2, 6, kBody.width - 4, 56};
    // The raised lid ends at y 62 and the body starts at 78; the light painted next fills the gap
    // between them.
    painter.fillRoundedRect(lidInside, 24, kWoodDark);
    painter.fillRoundedRect({lidInside.x + 6, lidInside.y + 6, lidInside.width - 12, lidInside.height - 10}, 20,
                            Paint::vertical(lidInside.y, lidInside.y + lidInside.height, hex(0x3a1606), hex(0x5a2a0e)));
    painter.fillRect({lidInside.x, lidInside.y + lidInside.height - 8, lidInside.width, 8},
                     goldBand(lidInside.y + lidInside.height - 8, lidInside.y + lidInside.height));
    // Light pouring out of the mouth.
    painter.fillEllipse({kW / 2, 78}, {88, 40}, Paint::radial({kW / 2, 78}, 92, Color{1, 0.95f, 0.6f, 0.95f},
                                                              Color{1, 0.8f, 0.2f, 0}));
    // Painted over the light, whose ellipse reaches from y 38 to 118, so the body hides the lower
    // half and the glow seems to rise from inside.
    chestBody(painter);
    // The mouth: a dark rim with gold heaped inside.
    painter.fillEllipse({kW / 2, 84}, {kBody.width / 2 - 4, 13}, hex(0x2a1004));
    // Seven coins spread evenly from x 40 to 150. The remainder term staggers their heights
    // without a random draw: y runs 82, 84, 83, 82, 84, 83, 82, the same on each painting.
    for (int i = 0; i < 7; ++i) {
        float x = kBody.x + 22 + static_cast<float>(i) * (kBody.width - 44) / 6;
        float y = 82 + static_cast<float>((i * 5) % 3);
        painter.fillCircle({x, y}, 9, goldBand(y - 9, y + 9));
    }
    // The front rim, from y 84 to 92, comes after the coins to cover their lower parts; drawn
    // earlier, the coins would seem to lie in front of the chest.
    painter.fillRect({kBody.x, kBody.y + 6, kBody.width, 8}, goldBand(kBody.y + 6, kBody.y + 14));
    // A plaque on the front for the amount found.
    PixelRect plaque{kW / 2 - 52, kBody.y + 24, 104, 42};
    // The plaque spans x 43 to 147 and y 102 to 144, and its inner panel is 4 smaller on each
    // side. Text laid over the sprite has to fit that panel.
    painter.fillRoundedRect(plaque, 12, goldBand(plaque.y, plaque.y + plaque.height));
    painter.fillRoundedRect({plaque.x + 4, plaque.y + 4, plaque.width - 8, plaque.height - 8}, 9, hex(0x3a1606, 0.92f));
    return art;
}

Bitmap openGlow()
{
    Bitmap art = Painter::canvas(220, 220);
    Painter painter(art);
    Vec2 centre{110, 110};
    // Twelve rays start 30 degrees apart and are 14 wide, leaving 16 degree gaps. They fade to
    // zero alpha at radius 108, just inside the 110 to the canvas edge, so no hard border shows.
    for (int i = 0; i < 12; ++i) {
        float start = static_cast<float>(i) * 30;
        painter.fillSector(centre, 0, 108, start, start + 14, Paint::radial(centre, 108, Color{1, 0.93f, 0.5f, 0.55f},
                                                                            Color{1, 0.8f, 0.2f, 0}));
    }
    painter.fillCircle(centre, 60, Paint::radial(centre, 60, Color{1, 1, 0.8f, 0.7f}, Color{1, 0.9f, 0.4f, 0}));
    return art;
}

Bitmap marker()
{
    Bitmap art = Painter::canvas(56, 56);
    Painter painter(art);
    painter.setShadow({0, 3}, Color{0, 0, 0, 0.4f}, 4);
    painter.fillCircle({28, 27}, 24, Color{1, 1, 1, 1});
    painter.clearShadow();
    // Radius 20 over the white disc of 24 leaves a 4 pixel white ring. The shadow is cleared first
    // so that the green disc casts none onto that ring.
    painter.fillCircle({28, 27}, 20, Paint::vertical(7, 47, hex(0x6ff07a), hex(0x1e9a3a)));
    std::array<Vec2, 3> tick{Vec2{17, 28}, Vec2{25, 36}, Vec2{40, 19}};
    painter.strokePolyline(tick, 6, Color{1, 1, 1, 1});
    return art;
}

Bitmap key()
{
    Bitmap art = Painter::canvas(120, 64);
    Painter painter(art);
    painter.setShadow({0, 3}, Color{0, 0, 0, 0.4f}, 4);
    // Bow, shaft and bit.
    painter.fillCircle({28, 32}, 22, goldBand(10, 54));
    // The parts overlap so no gap shows: the shaft starts at x 44 inside the bow, which reaches
    // 50, and the teeth start at y 36 inside the shaft, which ends at 38.
    painter.fillRoundedRect({44, 26, 66, 12}, 5, goldBand(26, 38));
    painter.fillRect({88, 36, 9, 16}, goldBand(36, 52));
    painter.fillRect({102, 36, 8, 11}, goldBand(36, 47));
    painter.clearShadow();
    // The hole in the bow is a dark disc painted on top, not a transparent cut-out, so what lies
    // behind the key does not show through.
    painter.fillCircle({28, 32}, 10, hex(0x7a4a06));
    painter.strokeCircle({28, 32}, 18, 2, Color{1, 1, 1, 0.5f});
    painter.fillEllipse({22, 20}, {8, 4}, Color{1, 1, 1, 0.6f});
    sparkle(painter, {60, 24}, 8, 0.9f);
    return art;
}

Bitmap keySlot() { return shell::art::pill(hex(0x3a1606), 280, 76); }

} // namespace TreasureHunt::art
