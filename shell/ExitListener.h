#pragma once
// The back key's listener, on an element that lives for the whole run (marked persistent in the
// scene data, the quit dialog beneath it so the dialog lives as long). Each back key shows the quit
// dialog; it never hides it, so a second press leaves the one dialog as it is. On the desktop the
// back key is Escape.

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Ref.h"

namespace shell {

class ExitListener final : public engine::Component {
    PILLOWICK_COMPONENT(ExitListener)
public:
    engine::Ref<engine::Element> ExitPanel;

    void onBackKey() override;
    void fields(engine::FieldVisitor& v) override;
};

} // namespace shell
