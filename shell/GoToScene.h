#pragma once
// The start-up scene's forwarder: two seconds after it starts it loads the scene of the game chosen
// last ("which_game", default the fortune wheel). A stored id outside 1..7, or a scene that does not
// load, opens the fortune wheel instead, with a log line, so the start-up never stays on its loading
// screen.

#include "engine/Component.h"
#include "engine/Routine.h"

namespace shell {

class GoToScene final : public engine::Component {
    PILLOWICK_COMPONENT(GoToScene)
public:
    // Starts DelayAction with the given delay.
    void DoDelayAction(float delayTime);
    [[nodiscard]] engine::Routine DelayAction(float delayTime);

    void start() override;
    void operations(engine::Operations& ops) override;
};

} // namespace shell
