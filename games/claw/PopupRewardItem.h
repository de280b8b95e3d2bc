#pragma once
// A row of the claw machine's reward popup: an icon and an amount, laid out by the scene data. The
// controller only moves the row to its parent's origin before each popup.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ClawMachine {

class PopupRewardItem final : public engine::Component {
    PILLOWICK_COMPONENT(PopupRewardItem)
public:
    engine::Ref<engine::Image> rewardIcon;
    engine::Ref<engine::Text> rewardAmount;

    void fields(engine::FieldVisitor& v) override
    {
        v.field("rewardIcon", rewardIcon);
        v.field("rewardAmount", rewardAmount);
    }
};

} // namespace ClawMachine
