#include "server/ReportEndpoints.h"


#include "server/Answers.h"

namespace pillowick::server {

namespace {

// Ad types are a base of 10 or 20 plus a game id; anything from 0 to this bound is recorded.
constexpr std::int64_t kMaxAdType = 1000;
constexpr std::int64_t kMaxPlaytimeSeconds = 2147483647;

void putAdAdv(GameStore& store, const FormFields& fields, HttpResponse& response) {
  const auto userId = fields.nonEmptyText("user_id");
  const auto adType = fields.integer("ad_type", 0, kMaxAdType);
  const auto coins = fields.integer("coins", 0, AccountStore::kMaxCoins);
  const bool valid = userId && adType && coins;
  answerOutcome(response, valid ? store.statistics().recordAd(*userId, *adType, *coins)
                                : Refusal::InvalidField);
}

void putPlaytime(GameStore& store, const FormFields& fields, std::int64_t accountId,
                 HttpResponse& response) {
  const auto seconds = fields.integer("play_time", 0, kMaxPlaytimeSeconds);
  if (seconds) {
    store.statistics().recordPlaytime(accountId, *seconds);
  }
  answerOutcome(response, seconds ? Refusal::None : Refusal::InvalidField);
}

}  // namespace

void installReportEndpoints(Router& router, GameStore& store) {
  // Ad reports carry no password, only a user id: each is a synced row, so they are limited per
  // user id and per address.
  AbuseGuard& guard = router.guard();
  routePost(router, "putAdAdv.php",
            limited(guard.adReportsByAddress(), clientAddress,
                    limited(guard.adReportsByUser(), userIdField, openEndpoint(store, putAdAdv))));
  routeDevicePost(router, "putPlaytime.php", store, putPlaytime);
}

}  // namespace pillowick::server
