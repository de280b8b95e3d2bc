#include "engine/ui/InputField.h"

namespace engine {

namespace {
// Start of the UTF-8 sequence after the first `count` characters (the whole text if it is shorter).
std::size_t byteOffsetOfCharacter(std::string_view text, std::size_t count)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (startsCharacter) {
            if (characters == count)
                return i;
            ++characters;
        }
    }
    return text.size();
}
}

void InputField::setText(std::string_view value)
{
    // A limit of 0 or less means no limit. Characters, not bytes: a name in Thai is cut between letters.
    if (characterLimit > 0)
        value = value.substr(0, byteOffsetOfCharacter(value, static_cast<std::size_t>(characterLimit)));
    text = std::string(value);
}

void InputField::fields(FieldVisitor& v)
{
    v.field("text", text);
    v.field("placeholder", placeholder);
    v.field("characterLimit", characterLimit);
    v.field("fontSize", fontSize);
    v.field("textColor", textColor);
    v.field("interactable", interactable);
}

} // namespace engine
