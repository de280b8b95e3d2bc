#pragma once
// Marks an element whose subtree is drawn as one picture: the renderer paints the element and everything
// below it once, upright and at its own size, and each frame draws that picture turned, scaled and
// placed as the element stands. The picture is painted again only when something inside changes
// (a child moves, a label changes, a knife sticks). For a rigid group that turns or pulses as a whole,
// such as a wheel with its sectors, icons and labels: one turned copy a frame instead of dozens. The
// fade of the element's own image fades the whole picture, children included (a blinking glow is
// faded as one picture, not painted again).

#include "engine/Component.h"

namespace engine {

class DrawnAsOne final : public Component {
    PILLOWICK_COMPONENT(DrawnAsOne)
    [[nodiscard]] ComponentKind kind() const override { return ComponentKind::DrawnAsOne; }
};

} // namespace engine
