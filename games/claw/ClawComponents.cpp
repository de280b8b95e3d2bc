/*
 * Adds the claw game's five component classes to the registry it is given; another class that
 * scene data should be able to name needs its own line here.
 */
#include "games/claw/ClawComponents.h"

#include "engine/ComponentRegistry.h"
#include "games/claw/ClawController.h"
#include "games/claw/ControllerClawMachine.h"
#include "games/claw/PopupRewardItem.h"
#include "games/claw/Reward.h"
#include "games/claw/UIProfileController.h"

namespace ClawMachine {

void registerComponents(engine::ComponentRegistry& registry)
{
    registry.add<ControllerClawMachine>();
    registry.add<ClawController>();
    registry.add<Reward>();
    registry.add<PopupRewardItem>();
    registry.add<UIProfileController>();
}

} // namespace ClawMachine
