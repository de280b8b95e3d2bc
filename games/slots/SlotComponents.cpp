/*
 * Adds the controller, the reel column and the profile filter to the registry; a further component
 * class needs its own line here.
 */
#include "games/slots/SlotComponents.h"

#include "engine/ComponentRegistry.h"
#include "games/slots/Column.h"
#include "games/slots/ControllerSlotMachine.h"
#include "games/slots/UIProfileController.h"

namespace SlotMachine {

void registerComponents(engine::ComponentRegistry& registry)
{
    registry.add<ControllerSlotMachine>();
    registry.add<Column>();
    registry.add<UIProfileController>();
}

} // namespace SlotMachine
