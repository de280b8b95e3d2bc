#pragma once
// The art of the shell's panels: the twelve flags of the language panel (3:2, with a light frame), the
// two states of the settings switches, the gear of the settings button, the copy mark, the background hint's
// bubble, the quit dialog's door, and the two background looks (natural and disco), translucent
// layers drawn over a game's own backdrop.

#include "engine/gfx/Bitmap.h"

#include <string_view>

namespace shell::art {

inline constexpr int kFlagWidth = 150;
inline constexpr int kFlagHeight = 100;

// "us", "uk", "br", "es", "fr", "de", "it", "pt", "th", "ar", "pl", "vn".
[[nodiscard]] engine::Bitmap flag(std::string_view country);
[[nodiscard]] engine::Bitmap toggleSwitch(bool on);
[[nodiscard]] engine::Bitmap gear();
[[nodiscard]] engine::Bitmap copyIcon();
[[nodiscard]] engine::Bitmap hintBubble();
[[nodiscard]] engine::Bitmap exitDoor();
[[nodiscard]] engine::Bitmap naturalLook();
[[nodiscard]] engine::Bitmap discoLook();

} // namespace shell::art
