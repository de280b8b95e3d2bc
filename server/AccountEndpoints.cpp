#include "server/AccountEndpoints.h"

#include <httplib.h>

#include "server/Answers.h"
#include "server/DateTimeText.h"

namespace pillowick::server {

namespace {

// The registration answers in bare text: "false" is the accepted verdict.
void createDevice(GameStore& store, const FormFields& fields, httplib::Response& response) {
  const auto deviceId = fields.nonEmptyText("device_id");
  const auto password = fields.nonEmptyText("device_password");
  if (!deviceId || !password) {
    answerText(response, "refused");
    return;
  }
  const Registration outcome = store.devices().registerDevice(*deviceId, *password);
  answerText(response, outcome == Registration::Refused ? "refused" : "false");
}

void getCoins(GameStore& store, const FormFields& fields, std::int64_t accountId,
              httplib::Response& response) {
  if (!fields.text("device_type")) {
    answerRefusal(response, Refusal::InvalidField);
    return;
  }
  const auto account = store.accounts().find(accountId);
  if (!account) {
    answerRefusal(response, Refusal::NotAuthorised);
    return;
  }
  answerJson(response, acceptedAnswer()
                           .integer("coins", account->coins)
                           .integer("redeem", account->redeem)
                           .text("user_id", account->userId)
                           .text("reffer_code", account->giftUsed ? "1" : "0")
                           .text("is_ban", account->banned ? "1" : "0")
                           .text("reward_old", account->lastHourlyReward
                                                   ? formatDateTime(*account->lastHourlyReward)
                                                   : std::string(kNeverClaimedDateTime))
                           .text("review", account->reviewed ? "1" : "0"));
}

void putCoins(GameStore& store, const FormFields& fields, std::int64_t accountId,
              httplib::Response& response) {
  const auto coins = fields.integer("coins", 0, AccountStore::kMaxCoins);
  answerOutcome(response,
                coins ? store.accounts().setCoins(accountId, *coins) : Refusal::InvalidField);
}

}  // namespace

void installAccountEndpoints(httplib::Server& server, GameStore& store) {
  routeOpenPost(server, "createDevice.php", store, createDevice);
  routeDevicePost(server, "getCoins.php", store, getCoins);
  routeDevicePost(server, "putCoins.php", store, putCoins);
}

}  // namespace pillowick::server
