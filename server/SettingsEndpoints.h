// What every game polls without an identity: getExRateAdv.php, getCountryReview.php,
// getDatetime.php, and the connectivity check GET /ping.
#pragma once

#include "server/Clock.h"
#include "server/GameStore.h"
#include "server/Router.h"


namespace pillowick::server {

void installSettingsEndpoints(Router& router, GameStore& store, const Clock& clock);

}  // namespace pillowick::server
