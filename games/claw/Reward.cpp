/*
 * Counts a heap item into the controller's table. It listens to trigger-stay because an item may
 * already lie in the catch area when counting opens, and would then cause no new enter event.
 */
#include "games/claw/Reward.h"

#include "engine/Element.h"
#include "engine/physics/Collider2D.h"
#include "games/claw/ClawController.h"
#include "games/claw/ControllerClawMachine.h"

namespace ClawMachine {

void Reward::onTriggerStay(engine::Collider2D& other)
{
    ControllerClawMachine* controller = ControllerClawMachine::ins();
    if (!controller || !controller->rewardsCollected || collisitonDetected ||
        !other.element().compareTag(ClawController::kClawInsideTag))
        return;
    // Stay events repeat while the contact lasts; without this mark one item would be counted
    // again and again.
    collisitonDetected = true;
    controller->countCaught(rewardType);
}

void Reward::fields(engine::FieldVisitor& v)
{
    engine::enumField(v, "rewardType", rewardType);
    v.field("collisitonDetected", collisitonDetected);
}

} // namespace ClawMachine
