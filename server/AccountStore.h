// The accounts' balances and one-time flags, each change in one transaction.
//
// The game owns the arithmetic of its rewards and writes whole balances; the store keeps them in
// range, and keeps to itself what the game must not decide: that the friend gift and the review are
// used once, and that hourly claims are an hour apart by the server's clock. A banned account can
// still read its state (that is how the game learns of the ban) but changes nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "server/AccountView.h"
#include "server/Clock.h"
#include "server/ConnectionPool.h"
#include "server/Refusal.h"

namespace pillowick::server {

struct HourlyClaim {
  Refusal refusal = Refusal::None;
  std::chrono::sys_seconds claimedAt{};
};

class AccountStore {
 public:
  // Balances are 32-bit signed in the game.
  static constexpr std::int64_t kMaxCoins = 2147483647;
  static constexpr std::int64_t kFriendGiftCoins = 1000;
  static constexpr std::chrono::minutes kHourlyRewardInterval{60};

  AccountStore(ConnectionPool& pool, const Clock& clock);

  [[nodiscard]] std::optional<AccountView> find(std::int64_t accountId);
  [[nodiscard]] std::optional<AccountView> findByDevice(std::string_view deviceId);

  [[nodiscard]] Refusal setCoins(std::int64_t accountId, std::int64_t coins);
  [[nodiscard]] HourlyClaim claimHourlyReward(std::int64_t accountId);
  // `coins` is what the game says it pays for the review; kept for the operator's records.
  [[nodiscard]] Refusal recordReview(std::int64_t accountId, std::int64_t coins);
  // Credits the friend named by their user id and uses up the sender's gift.
  [[nodiscard]] Refusal giveFriendGift(std::int64_t senderAccountId, std::string_view friendUserId);
  // False when no account has this device id.
  [[nodiscard]] bool setBanned(std::string_view deviceId, bool banned);

 private:
  [[nodiscard]] std::int64_t now() const;

  ConnectionPool& pool_;
  const Clock& clock_;
};

}  // namespace pillowick::server
