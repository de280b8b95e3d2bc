#pragma once
// Art of the lucky scratch card, drawn by code: a teal backdrop, the ticket with its gold rim and
// the recess the faces lie in, the two faces (a winning one full of gold light and coins, a losing one
// in cool grey-blue) and the metallic silver cover that the brush wears away.

#include "engine/gfx/Bitmap.h"

namespace LuckyScratch::art {

// The recess of the ticket, where the faces and the cover lie; the scene shows them at this size.
inline constexpr int kWindowWidth = 540;
inline constexpr int kWindowHeight = 320;

[[nodiscard]] engine::Bitmap background();
[[nodiscard]] engine::Bitmap ticket();
[[nodiscard]] engine::Bitmap winningFace();
[[nodiscard]] engine::Bitmap losingFace();
[[nodiscard]] engine::Bitmap silverCover();

} // namespace LuckyScratch::art
