#pragma once
// A single-line text entry. Tapping it focuses it; typed text (or the driver's `type`) sets `text`.

#include "engine/Component.h"
#include "engine/Math.h"

#include <string>

namespace engine {

class InputField final : public Component {
    PILLOWICK_COMPONENT(InputField)
    [[nodiscard]] ComponentKind kind() const override { return ComponentKind::InputField; }
public:
    std::string text;
    std::string placeholder;
    int characterLimit = 64;
    float fontSize = 32;
    Color textColor{0.1f, 0.1f, 0.1f, 1};
    bool interactable = true;

    void setText(std::string_view value); // applies the character limit
    void fields(FieldVisitor& v) override;
};

} // namespace engine
