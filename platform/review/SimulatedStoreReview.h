#pragma once
// The store review the desktop game runs on: each step completes at the next step of the main loop
// after it was asked for, as the outcomes say (both succeed unless the driver's `review` command says
// otherwise). Whoever steps the game's services calls frame() once a frame. It shows no sheet of its
// own: a store may always decline to show one.

#include "platform/review/ReviewOutcomes.h"

namespace platform {

class SimulatedStoreReview final : public ReviewOutcomes {
public:
    void frame() { deliverPending(); }
};

} // namespace platform
