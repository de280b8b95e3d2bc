#pragma once
// One slot's reward display, made from the slot's template under its anchor: shows the slot's base
// amount (the popup shows what it pays).

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace DropGame {

class Reward final : public engine::Component {
    PILLOWICK_COMPONENT(Reward)
public:
    engine::Ref<engine::Text> rewardAmountText;

    void fields(engine::FieldVisitor& v) override { v.field("rewardAmountText", rewardAmountText); }
};

} // namespace DropGame
