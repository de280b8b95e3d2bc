/*
 * Hands the label's properties to a visitor under fixed names, with the alignment passed through
 * enumField.
 */
#include "engine/ui/Text.h"

namespace engine {

void Text::fields(FieldVisitor& v)
{
    v.field("text", text);
    v.field("fontSize", fontSize);
    v.field("color", color);
    v.field("bold", bold);
    enumField(v, "align", align);
    v.field("raycastTarget", raycastTarget);
    v.field("singleLine", singleLine);
}

} // namespace engine
