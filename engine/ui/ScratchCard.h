#pragma once
// A scratch card's cover: drawn over the card by the element's Image, worn away by a brush that follows
// the pointer while it is held on the card. The cover art (`coverSprite`, scaled to the element's size)
// is copied into a ScratchSurface; what the brush leaves of it is published to the sprite library
// under a name of this card's own and shown by the element's Image, so whatever the card's children
// and the elements below it show appears where the cover is gone.
//
// Input is a switch: while it is off the pointer scratches nothing. clearInstantly() makes the cover
// whole again; resetSurface() builds the surface afresh from the art at the element's present size.
// EraseProgress (a separate component) reports how much of the cover is gone.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/ScratchSurface.h"

#include <optional>
#include <string>

namespace engine {

class ScratchCard final : public Component, public PointerHandler {
    PILLOWICK_COMPONENT(ScratchCard)
public:
    std::string coverSprite;
    float brushRadius = 34; // logical pixels

    void setInputEnabled(bool enabled);
    [[nodiscard]] bool inputEnabled() const { return inputEnabled_; }
    void clearInstantly();
    void resetSurface();
    // One stroke of the brush between two scene points, as a finger dragged from one to the other.
    // The input switch is the pointer's business: this always scratches.
    void scratchBetween(Vec2 fromScene, Vec2 toScene);
    // The surface's own pixel for a scene point (origin at the cover's top left, y down).
    [[nodiscard]] Vec2 surfacePoint(Vec2 scenePoint) const;

    [[nodiscard]] const ScratchSurface& surface() const { return surface_; }
    // Counts the erased fraction from the cover as it stands now (see ScratchSurface::countFromHere).
    void countFromHere() { surface_.countFromHere(); }
    // The sprite the element's Image shows: the cover as it now is.
    [[nodiscard]] const std::string& publishedSprite() const { return published_; }

    void fields(FieldVisitor& v) override;
    void awake() override;
    void update() override;
    void onPointerDown(const PointerEvent& event) override;
    void onPointerDrag(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;

private:
    void publish();

    ScratchSurface surface_;
    std::string published_;
    bool inputEnabled_ = false;
    bool dirty_ = false;
    std::optional<Vec2> lastPoint_; // where the held pointer was, while it scratches
};

} // namespace engine
