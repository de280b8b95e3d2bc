// The accounts: a search by device id or user id, one account's page (balance, revision, user id,
// ban state, payout history, recent balance changes), its ban and unban, and a coin correction
// with its reason. The device password and its hash are never read for a page.
#pragma once

#include "server/console/ConsolePage.h"

namespace pillowick::server::console {

// ?q=TEXT
[[nodiscard]] Page accountsPage(PageContext& context);
// ?device=ID
[[nodiscard]] Page accountPage(PageContext& context);
// device, banned (1 or 0)
[[nodiscard]] ActionOutcome banAccount(PageContext& context);
// device, delta, reason
[[nodiscard]] ActionOutcome correctCoins(PageContext& context);

}  // namespace pillowick::server::console
