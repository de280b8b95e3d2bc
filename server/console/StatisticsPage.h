// The statistics of a chosen period of UTC days (14 days to today when none is chosen, 366 at
// most), as server-drawn charts: daily active devices, rewarded-ad views, play time, payouts, and
// the coins paid per game and per ad type.
#pragma once

#include "server/console/ConsolePage.h"

namespace pillowick::server::console {

// ?from=YYYY-MM-DD&to=YYYY-MM-DD
[[nodiscard]] Page statisticsPage(PageContext& context);

}  // namespace pillowick::server::console
