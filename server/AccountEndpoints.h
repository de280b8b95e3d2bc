// Registration and the balance: createDevice.php, getCoins.php, putCoins.php.
#pragma once

#include "server/GameStore.h"

namespace httplib {
class Server;
}

namespace pillowick::server {

void installAccountEndpoints(httplib::Server& server, GameStore& store);

}  // namespace pillowick::server
