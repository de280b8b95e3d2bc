#pragma once
// On each item of the heap: its type, and whether it has been counted. While the registered
// controller counts (the claw is back up) an item inside the claw's catch area ("clawInside") is
// counted once, on its first trigger-stay there, and never again.

#include "engine/Component.h"
#include "games/claw/ClawTypes.h"

namespace ClawMachine {

class Reward final : public engine::Component {
    // Drop coin has a Reward of its own: the registry knows this one by its namespace.
    PILLOWICK_COMPONENT(ClawMachine::Reward)
public:
    RewardEnum rewardType = RewardEnum::None;
    bool collisitonDetected = false;

    void fields(engine::FieldVisitor& v) override;
    void onTriggerStay(engine::Collider2D& other) override;
};

} // namespace ClawMachine
