#include "server/RewardEndpoints.h"


#include "server/Answers.h"
#include "server/DateTimeText.h"

namespace pillowick::server {

namespace {

void putOldReward(GameStore& store, const FormFields&, std::int64_t accountId,
                  HttpResponse& response) {
  const HourlyClaim claim = store.accounts().claimHourlyReward(accountId);
  if (claim.refusal != Refusal::None) {
    answerRefusal(response, claim.refusal);
    return;
  }
  answerJson(response, acceptedAnswer().text("reward_old", formatDateTime(claim.claimedAt)));
}

void putReview(GameStore& store, const FormFields& fields, std::int64_t accountId,
               HttpResponse& response) {
  const auto coins = fields.integer("coins", 0, AccountStore::kMaxCoins);
  // The game sends an empty user id until it has learnt its own; its value is not needed here.
  const bool valid = coins && fields.optionalText("user_id");
  answerOutcome(response,
                valid ? store.accounts().recordReview(accountId, *coins) : Refusal::InvalidField);
}

void putGiftFriend(GameStore& store, const FormFields& fields, std::int64_t accountId,
                   HttpResponse& response) {
  const auto friendId = fields.text("friend_id");
  if (!friendId) {
    answerRefusal(response, Refusal::InvalidField);
    return;
  }
  // Players type the id they were shown; spaces around it and lower case still find the friend.
  const std::string normalised = UserIdGenerator::normalise(*friendId);
  answerOutcome(response, normalised.empty()
                              ? Refusal::UnknownFriend
                              : store.accounts().giveFriendGift(accountId, normalised));
}

}  // namespace

void installRewardEndpoints(Router& router, GameStore& store) {
  routeDevicePost(router, "putOldReward.php", store, putOldReward);
  routeDevicePost(router, "putReview.php", store, putReview);
  routeDevicePost(router, "putGiftFriend.php", store, putGiftFriend);
}

}  // namespace pillowick::server
