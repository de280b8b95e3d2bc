// The once-only and once-an-hour rewards: putOldReward.php, putReview.php, putGiftFriend.php.
//
// The hourly and the review reward are only allowed here; the game credits their coins itself
// through its next balance write. The friend gift is credited here, to the friend.
#pragma once

#include "server/GameStore.h"
#include "server/Router.h"


namespace pillowick::server {

void installRewardEndpoints(Router& router, GameStore& store);

}  // namespace pillowick::server
