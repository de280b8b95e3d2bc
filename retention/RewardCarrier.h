#pragma once
// Carries the server exchanges of the hourly and the review reward across scene loads. The server
// records such a claim for good (the hourly one for an hour, the review once per account), so the
// exchange must not die with the scene that sent it: it runs here, on a persistent element, and when
// the answer accepts the claim the coins go to the scene that is current by then (its DailyReward or
// Manager), through the Manager's credit, which keeps them in the settings store until the server has
// them.

#include "engine/Component.h"

namespace engine {
class Runtime;
}

namespace retention {

class RewardCarrier final : public engine::Component {
    PILLOWICK_COMPONENT(RewardCarrier)
public:
    // The carrier of this run, created on a persistent element the first time it is needed.
    [[nodiscard]] static RewardCarrier& of(engine::Runtime& runtime);
};

} // namespace retention
