#pragma once
// The scene's two background looks, natural and disco, switched by a tap on the background and
// remembered under "background" (disco until the player picks). The hint that says so shows until the
// player taps the hint itself ("guide_back"), and then never again.

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Ref.h"
#include "engine/ui/Animator.h"

namespace shell {

class Background final : public engine::Component {
    PILLOWICK_COMPONENT(Background)
public:
    engine::Ref<engine::Animator> CloudsAnim; // scene data drives it; the code leaves it alone
    engine::Ref<engine::Element> naturalBackground;
    engine::Ref<engine::Element> discoBackground;
    engine::Ref<engine::Element> hint;
    bool background_natural = false;

    void switchBackgrounds();
    void clickTouchGuide();
    void checkBackgroundGuide();
    void getBackgroundPreference();
    void initBackground();

    void start() override;
    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
};

} // namespace shell
