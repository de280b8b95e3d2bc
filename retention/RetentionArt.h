#pragma once
// The art of the hourly reward's claim control: a purple round button with a gift box, the gold ring
// around it and the dark progress ring laid over the gold one (drawn with a radial fill, so the gold
// shows as the hour passes). All are kHourlySize pixels square and share the ring's geometry.

#include "engine/gfx/Bitmap.h"

namespace retention::art {

inline constexpr int kHourlySize = 124;

[[nodiscard]] engine::Bitmap hourlyGift();
[[nodiscard]] engine::Bitmap goldRing();
[[nodiscard]] engine::Bitmap progressRing();

} // namespace retention::art
