#pragma once
// Controls, panels and backdrops: glossy buttons in five colours, the popup panel, the header ribbon,
// the full-screen backdrop with its light rays (each game picks its colours), the game bar with its
// seven game tiles and icons, the padlock of games still to come, and the particle textures.

#include "engine/Math.h"
#include "engine/gfx/Bitmap.h"

namespace shell::art {

[[nodiscard]] engine::Bitmap button(engine::Color base, int width = 360, int height = 128);
[[nodiscard]] engine::Bitmap roundButton(engine::Color base, int diameter = 120);
[[nodiscard]] engine::Bitmap panel();
// The popup panel is 600 x 700; its purple face, inside the gold frame and the face's light rim, spans
// these rows and columns of it. Controls laid on a panel stay on this face.
struct PanelFace {
    float left, top, right, bottom;
};
inline constexpr PanelFace kPanelFace{36, 36, 564, 654};
inline constexpr engine::Vec2 kPanelSize{600, 700};
[[nodiscard]] engine::Bitmap ribbon();
[[nodiscard]] engine::Bitmap pill(engine::Color base, int width, int height);
// A full-screen backdrop: radial glow from `glow` to `edge` behind alternating rays.
[[nodiscard]] engine::Bitmap background(engine::Color glow, engine::Color edge);
[[nodiscard]] engine::Bitmap gameBar();
[[nodiscard]] engine::Bitmap barTile(engine::Color base);
[[nodiscard]] engine::Bitmap barTileSelected();
[[nodiscard]] engine::Bitmap padlock();

// Game icons for the bar, 96 x 96.
[[nodiscard]] engine::Bitmap wheelGameIcon();
[[nodiscard]] engine::Bitmap slotsGameIcon();
[[nodiscard]] engine::Bitmap dropCoinGameIcon();
[[nodiscard]] engine::Bitmap knifeGameIcon();
[[nodiscard]] engine::Bitmap clawGameIcon();
[[nodiscard]] engine::Bitmap treasureGameIcon();
[[nodiscard]] engine::Bitmap scratchGameIcon();

// Particle textures.
[[nodiscard]] engine::Bitmap sparkTexture();
[[nodiscard]] engine::Bitmap glowTexture();
[[nodiscard]] engine::Bitmap confettiTexture();
[[nodiscard]] engine::Bitmap ringTexture();

} // namespace shell::art
