#pragma once
// A text label drawn in the element's rectangle.

#include "engine/Component.h"
#include "engine/Math.h"

#include <string>

namespace engine {

class Text final : public Component {
    PILLOWICK_COMPONENT(Text)
    [[nodiscard]] ComponentKind kind() const override { return ComponentKind::Text; }
public:
    enum class Align { Left = 0, Center = 1, Right = 2 };

    std::string text;
    float fontSize = 36;
    Color color{1, 1, 1, 1};
    bool bold = false;
    Align align = Align::Center;
    bool raycastTarget = false; // a text never takes taps unless asked to
    // Never wrapped onto a second line: a text wider than its rectangle shrinks to fit it (a balance
    // label of ten digits).
    bool singleLine = false;

    void fields(FieldVisitor& v) override;
};

} // namespace engine
