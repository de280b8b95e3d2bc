#pragma once
// The scale art is painted at. Art code draws in its own units (a background is 720 x 1280 units
// whatever the screen); while a PaintingScale lives, every canvas Painter::canvas makes on this
// thread has that many pixels a unit, and a Painter paints into it at that scale: its shapes,
// strokes, gradients and shadows. One piece of art then comes out sharp at the size it is drawn.
// Scopes nest; the innermost one holds.
//
//     engine::PaintingScale half(0.5f, 0.5f);
//     engine::Bitmap small = background(); // its 720 x 1280 canvas comes out 360 x 640 pixels

#include "engine/Math.h"

namespace engine {

class PaintingScale {
public:
    // Pixels a unit across and down (each above zero).
    PaintingScale(float x, float y);
    ~PaintingScale();
    PaintingScale(const PaintingScale&) = delete;
    PaintingScale& operator=(const PaintingScale&) = delete;

    // The scale canvases are made at now: 1 x 1 outside every scope.
    [[nodiscard]] static Vec2 current();

private:
    Vec2 outer_;
};

} // namespace engine
