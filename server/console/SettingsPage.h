// The remote settings: each with its meaning, value and an edit form checked by the same rules as
// `admin set` (RemoteSettings::check), and the dollar value of 1,000 coins at the rate in force and
// at the rate being typed.
#pragma once

#include "server/console/ConsolePage.h"

namespace pillowick::server::console {

[[nodiscard]] Page settingsPage(PageContext& context);
// name, value
[[nodiscard]] ActionOutcome setSetting(PageContext& context);

}  // namespace pillowick::server::console
