#pragma once
// The knife hit's art, painted by code at its on-screen size (one game unit is 100 pixels): the
// backdrop, the wooden target with its steel band and hub, the wedge every piece is tinted from,
// nine knives, and the wood chip of the hit burst.

#include "engine/gfx/Bitmap.h"

namespace HitReward::art {

inline constexpr int kKnifeStyles = 9;
inline constexpr float kTargetRadius = 205; // pixels: the pieces' wedges reach this far

[[nodiscard]] engine::Bitmap targetLog();
[[nodiscard]] engine::Bitmap targetBand();
[[nodiscard]] engine::Bitmap targetHub();
[[nodiscard]] engine::Bitmap pieceWedge();
// Knife `style` 0 .. kKnifeStyles - 1, blade up.
[[nodiscard]] engine::Bitmap knife(int style);
[[nodiscard]] engine::Bitmap woodChip();
[[nodiscard]] engine::Bitmap targetShadow();

} // namespace HitReward::art
