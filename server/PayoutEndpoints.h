// The payout request: putRedeemRequest.php.
#pragma once

#include "server/GameStore.h"

namespace httplib {
class Server;
}

namespace pillowick::server {

void installPayoutEndpoints(httplib::Server& server, GameStore& store);

}  // namespace pillowick::server
