// What every game polls without an identity: getExRateAdv.php, getCountryReview.php,
// getDatetime.php, and the connectivity check GET /ping.
#pragma once

#include "server/Clock.h"
#include "server/GameStore.h"

namespace httplib {
class Server;
}

namespace pillowick::server {

void installSettingsEndpoints(httplib::Server& server, GameStore& store, const Clock& clock);

}  // namespace pillowick::server
