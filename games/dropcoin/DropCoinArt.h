#pragma once
// Art of the drop coin, painted at its on-screen size (the board's container is drawn at half
// scale, so a sprite of N pixels fills 2N units of board space). The board sprite carries the
// frame, the floor and the slide groove; pins, wall studs, slot dividers, slot bins and the coin are
// sprites of their own, placed by the scene data where their colliders are.

#include "engine/gfx/Bitmap.h"

namespace DropGame::art {

// The board, 584 x 752: side rails, floor, back panel and the groove the coin slides along.
[[nodiscard]] engine::Bitmap board();
// Where the tips of the groove's two arrows are on the board sprite, in its pixels from the top left.
// The groove ends where the coin's slide turns; the arrows stop short of the board's top corners,
// which the overlay's hourly reward and gift button cover.
struct GrooveArrowTips {
    float left;
    float right;
    float y;
};
[[nodiscard]] GrooveArrowTips grooveArrowTips();
// A brass pin, 20 x 20; wall studs use it larger.
[[nodiscard]] engine::Bitmap pin();
// A slot divider post with a round top, 12 x 134.
[[nodiscard]] engine::Bitmap divider();
// A slot's bin, 112 x 130, white and translucent so the scene data tints it.
[[nodiscard]] engine::Bitmap bin();
// The coin, 52 x 52, with an embossed star that shows how it spins.
[[nodiscard]] engine::Bitmap coin();

} // namespace DropGame::art
