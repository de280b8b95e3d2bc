#pragma once
// Art of the treasure hunt, drawn by code: a jungle-gold backdrop, the wooden board with its nine
// berths, closed and opened chests (the opened one glowing from inside, with room for the reward in
// its mouth), the opened-berth marker and the golden key of the key counter.

#include "engine/gfx/Bitmap.h"

namespace TreasureHunt::art {

// Size of a chest bitmap; the scene shows it at this size.
inline constexpr int kChestWidth = 190;
inline constexpr int kChestHeight = 170;

[[nodiscard]] engine::Bitmap background();
[[nodiscard]] engine::Bitmap board();
[[nodiscard]] engine::Bitmap closedChest();
[[nodiscard]] engine::Bitmap openChest();
// Golden rays behind the reward of an opened chest.
[[nodiscard]] engine::Bitmap openGlow();
// The badge on an opened berth.
[[nodiscard]] engine::Bitmap marker();
[[nodiscard]] engine::Bitmap key();
// The pill the key counter sits in.
[[nodiscard]] engine::Bitmap keySlot();

} // namespace TreasureHunt::art
