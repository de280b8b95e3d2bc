#pragma once
// The wheel's fixed pointer. A pin (tag "PinPoint") entering its trigger sets the animator's "isPlay"
// (the pointer ticks) and shows that pin's piece in the header; a pin leaving clears "isPlay".
// Contacts with anything else are ignored.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Animator.h"

namespace FortuneWheel {

class Stopper final : public engine::Component {
    PILLOWICK_COMPONENT(Stopper)
public:
    engine::Ref<engine::Animator> anim;

    void fields(engine::FieldVisitor& v) override;
    void onEnable() override;
    void onTriggerEnter(engine::Collider2D& other) override;
    void onTriggerExit(engine::Collider2D& other) override;

private:
    bool lookedUp_ = false;
};

} // namespace FortuneWheel
