// The payout request: putRedeemRequest.php.
#pragma once

#include "server/GameStore.h"
#include "server/Router.h"


namespace pillowick::server {

void installPayoutEndpoints(Router& router, GameStore& store);

}  // namespace pillowick::server
