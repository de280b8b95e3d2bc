// The operator's statistics from the game: putAdAdv.php and putPlaytime.php. The game does not read
// their answers; they still answer in the usual form.
#pragma once

#include "server/GameStore.h"

namespace httplib {
class Server;
}

namespace pillowick::server {

void installReportEndpoints(httplib::Server& server, GameStore& store);

}  // namespace pillowick::server
