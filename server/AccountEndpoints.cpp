/*
 * Answers three form posts: registering a device, reading an account, and writing its coin
 * balance. installAccountEndpoints() ties each handler to its path. Registration is an open
 * endpoint behind a limit per client address, while the other two go through the device route and
 * receive an account id. The handlers check their fields before they turn to the store, and each
 * path through them gives one answer.
 */
#include "server/AccountEndpoints.h"


#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <string_view>

#include "server/Answers.h"
#include "server/DateTimeText.h"

namespace pillowick::server {

namespace {

// The registration answers in bare text: "false" is the accepted verdict.
void createDevice(GameStore& store, const FormFields& fields, HttpResponse& response) {
  const auto deviceId = fields.nonEmptyText("device_id");
  const auto password = fields.nonEmptyText("device_password");
  if (!deviceId || !password) {
    answerText(response, "refused");
    return;
  }
  const Registration outcome = store.devices().registerDevice(*deviceId, *password);
  // Every outcome except Refused is reported as accepted.
  answerText(response, outcome == Registration::Refused ? "refused" : "false");
}

void getCoins(GameStore& store, const FormFields& fields, std::int64_t accountId,
              HttpResponse& response) {
  // The field has to be present, but its value is not used.
  if (!fields.text("device_type")) {
    answerRefusal(response, Refusal::InvalidField);
    return;
  }
  const auto account = store.accounts().find(accountId);
  if (!account) {
    answerRefusal(response, Refusal::NotAuthorised);
    return;
  }
  // Yes/no values go out as the texts "1" and "0", while coins, redeem and coins_rev are integers.
  // An account with no hourly claim still gets a reward_old text, from a constant. A client can
  // send coins_rev back to putCoins.php to say which revision its write is based on.
  answerJson(response, acceptedAnswer()
                           .integer("coins", account->coins)
                           .integer("redeem", account->redeem)
                           .text("user_id", account->userId)
                           .text("reffer_code", account->giftUsed ? "1" : "0")
                           .text("is_ban", account->banned ? "1" : "0")
                           .text("reward_old", account->lastHourlyReward
                                                   ? formatDateTime(*account->lastHourlyReward)
                                                   : std::string(kNeverClaimedDateTime))
                           .text("review", account->reviewed ? "1" : "0")
                           .integer("coins_rev", account->coinsRevision)
                           .text("write_id", account->lastWriteId));
}

// 1 to 64 characters of [A-Za-z0-9_-]: what the game makes fresh for each balance write.
bool isWriteId(std::string_view id) {
  constexpr std::size_t kMaxWriteIdLength = 64;
  // The empty check is needed because all_of is true for an empty range. "a_1-b" passes; "a b"
  // fails on the space.
  return !id.empty() && id.size() <= kMaxWriteIdLength &&
         std::all_of(id.begin(), id.end(), [](char c) {
           // isalnum is undefined for negative values other than EOF, which a plain char may hold,
           // hence the cast.
           return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
         });
}

// The balance write with its two optional fields, each refused when present and not valid.
std::optional<BalanceWrite> balanceWrite(const FormFields& fields) {
  BalanceWrite write;
  // Zero coins is a valid balance: the test below asks whether a value was parsed, not whether it
  // is non-zero.
  const auto coins = fields.integer("coins", 0, AccountStore::kMaxCoins);
  if (!coins) {
    return std::nullopt;
  }
  write.coins = *coins;
  // has() tells an absent field from a bad one. Without coins_rev the write goes on with no base
  // revision; with coins_rev=-1, below the minimum of 0, the whole write is refused.
  if (fields.has("coins_rev")) {
    write.basedOnRevision = fields.integer("coins_rev", 0, std::numeric_limits<std::int64_t>::max());
    if (!write.basedOnRevision) {
      return std::nullopt;
    }
  }
  if (fields.has("write_id")) {
    const auto id = fields.text("write_id");
    if (!id || !isWriteId(*id)) {
      return std::nullopt;
    }
    write.writeId = *id;
  }
  return write;
}

void putCoins(GameStore& store, const FormFields& fields, std::int64_t accountId,
              HttpResponse& response) {
  const auto write = balanceWrite(fields);
  // Just one arm is evaluated, so a write that failed to parse never reaches the store.
  answerOutcome(response,
                write ? store.accounts().writeCoins(accountId, *write) : Refusal::InvalidField);
}

}  // namespace

void installAccountEndpoints(Router& router, GameStore& store) {
  // Each registration costs a password hash, also when it repeats one.
  routePost(router, "createDevice.php",
            limited(router.guard().registrations(), clientAddress, openEndpoint(store, createDevice)));
  routeDevicePost(router, "getCoins.php", store, getCoins);
  routeDevicePost(router, "putCoins.php", store, putCoins);
}

}  // namespace pillowick::server
