/*
 * Finds the carrier in the persistent scene or creates it there; searching first keeps repeated
 * calls from adding a second one.
 */
#include "retention/RewardCarrier.h"

#include "engine/Element.h"
#include "engine/Runtime.h"

namespace retention {

RewardCarrier& RewardCarrier::of(engine::Runtime& runtime)
{
    if (auto* carrier = runtime.persistentScene().findComponent<RewardCarrier>())
        return *carrier;
    engine::Element& element = runtime.persistentScene().root().createChild("RewardCarrier");
    return element.add<RewardCarrier>();
}

} // namespace retention
