#pragma once
// The art of the hourly reward's claim control: a purple round button with a gift box, ringed in gold,
// and the progress ring laid over that gold ring (drawn with a radial fill, so the gold shows as the
// hour passes). Both are kHourlySize pixels square.

#include "engine/gfx/Bitmap.h"

namespace retention::art {

inline constexpr int kHourlySize = 124;

[[nodiscard]] engine::Bitmap hourlyGift();
[[nodiscard]] engine::Bitmap progressRing();

} // namespace retention::art
