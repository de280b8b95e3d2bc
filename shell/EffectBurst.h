#pragma once
// One visual effect of the effects player. myVFX only switches effect elements on; this component,
// on the effect element, replays the effect each time it is switched on (every particle effect in
// its subtree bursts, the optional icon pops up and fades) and switches its element off again when
// `lifetime` seconds have passed, so the next call shows it afresh.

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Ref.h"

namespace shell {

class EffectBurst final : public engine::Component {
    PILLOWICK_COMPONENT(EffectBurst)
public:
    float lifetime = 1.6f;
    // An element that pops in (scale overshoot) and fades out, with every image below it, by
    // `popLifetime` seconds, so it does not hide what shows up next (the reward popup); may be null.
    engine::Ref<engine::Element> popIcon;
    float popScale = 1;
    float popLifetime = 0.8f;

    [[nodiscard]] float elapsed() const { return elapsed_; }

    void fields(engine::FieldVisitor& v) override;
    void onEnable() override;
    void update() override;

private:
    void posePopIcon();
    float elapsed_ = 0;
};

} // namespace shell
