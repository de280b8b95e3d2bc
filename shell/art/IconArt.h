#pragma once
// The reward icons: coin, four gems, diamond, star, heart (life), energy bolt, money, skull. Each is a
// square bitmap with a transparent background and a soft drop shadow.

#include "engine/Math.h"
#include "engine/gfx/Bitmap.h"

namespace shell::art {

inline constexpr int kIconSize = 128;

[[nodiscard]] engine::Bitmap coinIcon();
[[nodiscard]] engine::Bitmap coinStackIcon();
[[nodiscard]] engine::Bitmap gemIcon(engine::Color base);
[[nodiscard]] engine::Bitmap diamondIcon();
[[nodiscard]] engine::Bitmap starIcon();
[[nodiscard]] engine::Bitmap heartIcon();
[[nodiscard]] engine::Bitmap energyIcon();
[[nodiscard]] engine::Bitmap moneyIcon();
[[nodiscard]] engine::Bitmap skullIcon();

} // namespace shell::art
