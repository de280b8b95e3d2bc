// The payout queue: pending requests first (oldest first), then the decided ones (newest first);
// the confirmation of a decision; and the decision itself, which the store takes at most once.
#pragma once

#include "server/console/ConsolePage.h"

namespace pillowick::server::console {

[[nodiscard]] Page payoutQueuePage(PageContext& context);
// ?id=N&decision=approve|refuse
[[nodiscard]] Page payoutConfirmPage(PageContext& context);
// id, decision
[[nodiscard]] ActionOutcome decidePayout(PageContext& context);

}  // namespace pillowick::server::console
