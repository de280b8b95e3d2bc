/*
 * Hands the wheel's component classes to the engine's registry as template arguments, without
 * creating an instance here, so that scene data can refer to them.
 */
#include "games/wheel/WheelComponents.h"

#include "engine/ComponentRegistry.h"
#include "games/wheel/ControllerTurnWheel.h"
#include "games/wheel/PieceObject.h"
#include "games/wheel/Stopper.h"
#include "games/wheel/UIProfileController.h"

namespace FortuneWheel {

void registerComponents(engine::ComponentRegistry& registry)
{
    registry.add<ControllerTurnWheel>();
    registry.add<PieceObject>();
    registry.add<Stopper>();
    registry.add<UIProfileController>();
}

} // namespace FortuneWheel
