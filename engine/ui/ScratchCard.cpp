/*
 * Links the pointer, a wearable surface and the element's Image. Pointer events become strokes
 * from the last point to the present one, in scene coordinates, converted to surface pixels just
 * before erasing. A stroke only marks the card dirty; update() then publishes the surface once,
 * however many strokes came before it. awake() must come first, since it sets the sprite name that
 * publish() writes under.
 */
#include "engine/ui/ScratchCard.h"

#include "engine/Element.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/gfx/Painter.h"
#include "engine/gfx/SpriteLibrary.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ScratchCard::fields(FieldVisitor& v)
{
    v.field("coverSprite", coverSprite);
    v.field("brushRadius", brushRadius);
}

void ScratchCard::awake()
{
    // One name per card of a scene: a later visit to the scene paints over the same sprite.
    published_ = "scratch-card:" + scene().name() + "/" + element().path();
    resetSurface();
}

void ScratchCard::resetSurface()
{
    Vec2 size = element().size();
    // At least one pixel each way, so an element of zero size still gets a surface.
    int width = std::max(1, static_cast<int>(std::lround(size.x)));
    int height = std::max(1, static_cast<int>(std::lround(size.y)));
    Bitmap cover = Painter::canvas(width, height);
    if (const Bitmap* art = coverSprite.empty() ? nullptr : runtime().sprites().get(coverSprite)) {
        Painter(cover).drawBitmap(*art, {0, 0, static_cast<float>(width), static_cast<float>(height)});
    } else {
        runtime().log().warning("ScratchCard on '" + element().path() + "': no cover sprite '" + coverSprite
            + "' in the sprite library; the cover is plain grey until coverSprite names one");
        cover = Painter::canvas(width, height, Color{0.7f, 0.7f, 0.72f, 1});
    }
    surface_ = ScratchSurface(std::move(cover));
    lastPoint_.reset();
    publish();
}

void ScratchCard::clearInstantly()
{
    surface_.restore();
    lastPoint_.reset();
    dirty_ = true;
}

void ScratchCard::setInputEnabled(bool enabled)
{
    inputEnabled_ = enabled;
    if (!enabled)
        lastPoint_.reset();
}

Vec2 ScratchCard::surfacePoint(Vec2 scenePoint) const
{
    Vec2 local = element().toLocal(scenePoint);
    Vec2 size = element().size();
    // Moves the origin to the top left and flips y: on a 200 x 100 element local (0, 0) becomes
    // (100, 50) and local (-100, 50) becomes (0, 0).
    return {local.x + size.x / 2, size.y / 2 - local.y};
}

void ScratchCard::scratchBetween(Vec2 fromScene, Vec2 toScene)
{
    // The brush is as wide on the surface as on the screen, whatever the element's scale.
    Vec2 scale = element().worldScale();
    // At a scale of 2 a radius of 34 becomes 17 surface pixels. The sign of a mirrored scale is
    // dropped, the floor avoids dividing by zero, and only the x scale counts.
    float surfaceRadius = brushRadius / std::max(0.001f, std::abs(scale.x));
    surface_.eraseStroke(surfacePoint(fromScene), surfacePoint(toScene), surfaceRadius);
    dirty_ = true;
}

void ScratchCard::onPointerDown(const PointerEvent& event)
{
    if (!inputEnabled_)
        return;
    scratchBetween(event.scenePoint, event.scenePoint);
    lastPoint_ = event.scenePoint;
}

void ScratchCard::onPointerDrag(const PointerEvent& event)
{
    if (!inputEnabled_)
        return;
    // With no last point, as after input was switched off and on or the cover restored mid-drag,
    // the stroke starts as a dot here instead of joining up with the old position.
    scratchBetween(lastPoint_.value_or(event.scenePoint), event.scenePoint);
    lastPoint_ = event.scenePoint;
}

void ScratchCard::onPointerUp(const PointerEvent& event)
{
    if (inputEnabled_ && lastPoint_)
        scratchBetween(*lastPoint_, event.scenePoint);
    lastPoint_.reset();
}

void ScratchCard::update()
{
    if (dirty_)
        publish();
}

void ScratchCard::publish()
{
    runtime().sprites().replace(published_, surface_.visible());
    if (auto* image = element().get<Image>())
        image->sprite = published_;
    dirty_ = false;
}

} // namespace engine
