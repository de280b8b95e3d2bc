/*
 * Lists the image's properties for a field visitor under fixed names, with the two enums passed
 * through enumField instead of field.
 */
#include "engine/ui/Image.h"

namespace engine {

void Image::fields(FieldVisitor& v)
{
    v.field("sprite", sprite);
    v.field("color", color);
    enumField(v, "shape", shape);
    v.field("cornerRadius", cornerRadius);
    v.field("fill", fill);
    enumField(v, "fillMethod", fillMethod);
    v.field("preserveAspect", preserveAspect);
    v.field("raycastTarget", raycastTarget);
}

} // namespace engine
