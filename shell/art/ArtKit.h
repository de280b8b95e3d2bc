#pragma once
// Small helpers shared by the game's art code: colours from hex, shading, and the few shapes that
// every piece of art repeats (glossy rounded tiles, coins, cut gems). Everything paints with
// engine::Painter into bitmaps at their on-screen size, so sprites are crisp at 720 x 1280.

#include "engine/Math.h"
#include "engine/gfx/Bitmap.h"
#include "engine/gfx/Painter.h"

#include <cstdint>
#include <vector>

namespace shell::art {

// 0xRRGGBB, opaque unless `alpha` says otherwise.
[[nodiscard]] engine::Color hex(std::uint32_t rgb, float alpha = 1);
[[nodiscard]] engine::Color mix(engine::Color a, engine::Color b, float t);
[[nodiscard]] engine::Color lighter(engine::Color c, float amount);
[[nodiscard]] engine::Color darker(engine::Color c, float amount);
[[nodiscard]] engine::Color withAlpha(engine::Color c, float alpha);
// A top-to-bottom gradient through several stops.
[[nodiscard]] engine::Paint verticalStops(float top, float bottom, std::vector<engine::GradientStop> stops);

// A candy-style tile: a darker base edge below, a vertical gradient face, a thin light rim and a
// gloss band across the upper half.
void glossyTile(engine::Painter& painter, engine::PixelRect rect, float radius, engine::Color base);

// A gold coin of `radius` centred on `centre`, with rim, inner ring, embossed star and shine.
void coin(engine::Painter& painter, engine::Vec2 centre, float radius);

// A cut gem (table, crown facets, pavilion) in the given colour, `size` pixels across.
void gem(engine::Painter& painter, engine::Vec2 centre, float size, engine::Color base);

// A white four-point sparkle.
void sparkle(engine::Painter& painter, engine::Vec2 centre, float radius, float alpha = 1);

// `count` faint sparkles strewn over the whole bitmap, the same ones for the same `seed`.
void scatterSparkles(engine::Painter& painter, unsigned seed, int count, float alpha);

// The thick gold frame of a board or a ticket, with its drop shadow: an outer band and a bevelled
// inner band 8 pixels in. What it frames is painted inside, from 18 pixels in.
void goldFrame(engine::Painter& painter, engine::PixelRect rect, float radius);

} // namespace shell::art
