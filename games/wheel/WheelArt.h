#pragma once
// Art of the fortune wheel: one sector (grey, tinted per piece by the scene data; 44 degrees wide so
// the gold face shows through as spokes), the face under the sectors with its band for the pins,
// the fixed outer frame with its bulbs and the glow of the lit bulbs, the hub, the pointer and a pin.
//
// The sector points left (towards -x) from its right-middle apex: that is piece 0's direction in the
// wheel, which puts the pointer, 90 degrees clockwise of it, at the top.

#include "engine/gfx/Bitmap.h"

namespace FortuneWheel::art {

inline constexpr float kWheelSectorRadius = 292;

[[nodiscard]] engine::Bitmap wheelSector();
[[nodiscard]] engine::Bitmap wheelFace();
[[nodiscard]] engine::Bitmap wheelFrame();
[[nodiscard]] engine::Bitmap wheelBulbGlow();
[[nodiscard]] engine::Bitmap wheelHub();
[[nodiscard]] engine::Bitmap wheelPointer();
[[nodiscard]] engine::Bitmap wheelPin();
[[nodiscard]] engine::Bitmap wheelStand();

} // namespace FortuneWheel::art
