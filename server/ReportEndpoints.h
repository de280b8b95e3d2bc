// The operator's statistics from the game: putAdAdv.php and putPlaytime.php. The game does not read
// their answers; they still answer in the usual form.
#pragma once

#include "server/GameStore.h"
#include "server/Router.h"


namespace pillowick::server {

void installReportEndpoints(Router& router, GameStore& store);

}  // namespace pillowick::server
