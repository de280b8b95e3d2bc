// Registration and the balance: createDevice.php, getCoins.php, putCoins.php.
#pragma once

#include "server/GameStore.h"
#include "server/Router.h"


namespace pillowick::server {

void installAccountEndpoints(Router& router, GameStore& store);

}  // namespace pillowick::server
