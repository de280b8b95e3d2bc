#pragma once
// An image: a sprite from the sprite library tinted by `color`, or, without a sprite, a coloured
// shape. `fill` below 1 shows part of it (horizontal from the left, or radial clockwise from the top).
// A raycast target blocks taps to controls below it (panels, popups).

#include "engine/Component.h"
#include "engine/Math.h"

#include <string>

namespace engine {

class Image final : public Component {
    PILLOWICK_COMPONENT(Image)
    [[nodiscard]] ComponentKind kind() const override { return ComponentKind::Image; }
public:
    enum class Shape { Rectangle = 0, RoundedRectangle = 1, Ellipse = 2 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial = 2 };

    std::string sprite; // name in the sprite library; empty: draw `shape`
    Color color{1, 1, 1, 1};
    Shape shape = Shape::Rectangle;
    float cornerRadius = 16;
    float fill = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool preserveAspect = false;
    bool raycastTarget = true;

    void fields(FieldVisitor& v) override;
};

} // namespace engine
