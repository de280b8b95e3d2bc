#pragma once
// The quit dialog's two controls. Yes starts the play-time report and quits at once, without waiting
// for the report; no hides the dialog (this component's own element).

#include "engine/Component.h"

namespace shell {

class Exit final : public engine::Component {
    PILLOWICK_COMPONENT(Exit)
public:
    void clickYes();
    void clickNo();

    void operations(engine::Operations& ops) override;
};

} // namespace shell
