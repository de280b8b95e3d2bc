/*
 * Gives floats their text form by passing them to the float overload of plainDecimal.
 */
#include "platform/FloatText.h"

#include "platform/PlainDecimal.h"

namespace platform {

std::string floatText(float value) { return detail::plainDecimal(value); }

} // namespace platform
