#pragma once
// Art of the slot machine. The reels are strips of symbols taller than the screen, so the scene
// draws them first and lays the backdrop over them: the backdrop has three windows cut out where
// the reels show. The cabinet frame, the window shading, the marquee, the lever and the prize panel
// go on top. The window geometry below is shared by the art and the scene data.

#include "engine/gfx/Bitmap.h"

#include <array>

namespace SlotMachine::art {

// Scene coordinates (origin at the screen centre, y up) of the three reel windows.
inline constexpr std::array<float, 3> kReelWindowX{-180, 0, 180};
inline constexpr float kReelWindowY = 190;
inline constexpr float kReelWindowWidth = 156;
inline constexpr float kReelWindowHeight = 236;

[[nodiscard]] engine::Bitmap slotBackdrop();
[[nodiscard]] engine::Bitmap slotReelBack();
[[nodiscard]] engine::Bitmap slotWindowShade();
// Speed streaks laid over a reel while it turns.
[[nodiscard]] engine::Bitmap slotReelBlur();
[[nodiscard]] engine::Bitmap slotCabinet();
[[nodiscard]] engine::Bitmap slotMarquee();
[[nodiscard]] engine::Bitmap slotMarqueeGlow();
[[nodiscard]] engine::Bitmap slotHandle();
[[nodiscard]] engine::Bitmap slotPrizePanel();
[[nodiscard]] engine::Bitmap slotPaylineArrow();

} // namespace SlotMachine::art
