#pragma once
// The survey opener: a panel inviting the player to take surveys, shown the first two times a scene
// holding it starts and never after ("times_op_surv"). Its title is written in the language stored at
// that moment. A close control (PanelSwitch) hides it.

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace shell {

class surveyOpening final : public engine::Component {
    PILLOWICK_COMPONENT(surveyOpening)
public:
    engine::Ref<engine::Text> title;
    // The opener's panel; its own element unless the scene data names it.
    engine::Ref<engine::Element> panel;

    void initText();
    void initVisibility();

    void start() override;
    void fields(engine::FieldVisitor& v) override;
};

} // namespace shell
