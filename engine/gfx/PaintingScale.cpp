/*
 * Holds one scale per thread; each scope saves the scale it found and restores it when it ends,
 * which makes nesting work.
 */
#include "engine/gfx/PaintingScale.h"

#include <cassert>

namespace engine {

namespace {

thread_local Vec2 currentScale{1, 1};

} // namespace

PaintingScale::PaintingScale(float x, float y)
    : outer_(currentScale)
{
    assert(x > 0 && y > 0);
    currentScale = {x > 0 ? x : 1, y > 0 ? y : 1};
}

PaintingScale::~PaintingScale()
{
    currentScale = outer_;
}

Vec2 PaintingScale::current()
{
    return currentScale;
}

} // namespace engine
