#pragma once
// The art of the withdrawal screen and the overlay's small controls: the payment-method tile and its
// green selection frame, the amount boxes in their three states (chosen and covered, chosen and not
// covered, not chosen), and the white glyphs of the round buttons and dialogs (share, store rating,
// the two sibling games, no connection, update, maintenance).

#include "engine/Math.h"
#include "engine/gfx/Bitmap.h"

namespace shell::art {

[[nodiscard]] engine::Bitmap methodTile();
[[nodiscard]] engine::Bitmap methodSelect();
[[nodiscard]] engine::Bitmap amountBox(engine::Color base);

// 64 x 64 glyphs, white with a soft shadow, for round buttons.
[[nodiscard]] engine::Bitmap shareGlyph();
[[nodiscard]] engine::Bitmap rateGlyph();
[[nodiscard]] engine::Bitmap carGlyph();
[[nodiscard]] engine::Bitmap catGlyph();
// 128 x 128 dialog pictures.
[[nodiscard]] engine::Bitmap noConnectionPicture();
[[nodiscard]] engine::Bitmap updatePicture();
[[nodiscard]] engine::Bitmap maintenancePicture();

} // namespace shell::art
