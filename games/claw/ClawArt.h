#pragma once
// Art of the claw machine. The cabinet is drawn in two parts around the playfield: its body and back
// wall behind the heap and the claw, the glass and the header (with the sign) in front, so the claw's
// cable disappears into the header whatever the claw's height. The playfield art is painted in the
// machine's own units (see the claw section of docs/scene-data.md) and drawn scaled by the scene.

#include "engine/gfx/Bitmap.h"

namespace ClawMachine::art {

[[nodiscard]] engine::Bitmap background();
[[nodiscard]] engine::Bitmap cabinet();
[[nodiscard]] engine::Bitmap cabinetTop();
[[nodiscard]] engine::Bitmap marquee();
[[nodiscard]] engine::Bitmap marqueeGlow();
[[nodiscard]] engine::Bitmap interior();
[[nodiscard]] engine::Bitmap glass();
[[nodiscard]] engine::Bitmap cable();
[[nodiscard]] engine::Bitmap head();
// The arms as they hang at rest, from their pivot at the top of the picture.
[[nodiscard]] engine::Bitmap armLeft();
[[nodiscard]] engine::Bitmap armRight();
[[nodiscard]] engine::Bitmap deck();
[[nodiscard]] engine::Bitmap moveButton(bool pointsLeft);

} // namespace ClawMachine::art
