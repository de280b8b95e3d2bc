// The accounts' balances and one-time flags, each change in one transaction.
//
// The game owns the arithmetic of its rewards and writes whole balances; the store keeps them in
// range, refuses a write computed from a balance that has changed since (every change of the coins
// bumps the account's revision), and keeps to itself what the game must not decide: that the friend gift and the review are
// used once, and that hourly claims are an hour apart by the server's clock. A banned account can
// still read its state (that is how the game learns of the ban) but changes nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/AccountView.h"
#include "server/Clock.h"
#include "server/ConnectionPool.h"
#include "server/GroupCommit.h"
#include "server/Refusal.h"

namespace pillowick::server {

// A balance write as the game sends it. `basedOnRevision` is the revision of the balance the game
// computed the new one from; `writeId` names this write, so that a write that arrives twice is
// applied once. Both are optional: a game that sends neither overwrites the balance as it is.
struct BalanceWrite {
  std::int64_t coins = 0;
  std::optional<std::int64_t> basedOnRevision;
  std::string writeId;
};

// One change of an account's coins, as the store recorded it.
struct CoinChange {
  std::int64_t revision = 0;
  std::int64_t coinsBefore = 0;
  std::int64_t coinsAfter = 0;
  // The balance write's id, "" when the change was not a balance write or it carried none.
  std::string writeId;
  std::chrono::sys_seconds changedAt{};
};

// An operator's correction of a balance by `delta` coins, and why it was made.
struct CoinCorrection {
  std::int64_t delta = 0;
  std::string reason;
};

enum class CorrectionResult { Done, UnknownAccount, NoChange, BalanceOutOfRange, NoReason };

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

  // In one transaction, shared with the writes that arrive with it (GroupCommit), and answered
  // once that transaction is on disk: a write whose id is the last applied one is a replay,
  // accepted and not applied again; a write based on another revision than the account's is
  // refused (Refusal::BalanceChanged); else the balance is set, the revision bumped and the id
  // kept.
  [[nodiscard]] Refusal writeCoins(std::int64_t accountId, const BalanceWrite& write);
  [[nodiscard]] HourlyClaim claimHourlyReward(std::int64_t accountId);
  // `coins` is what the game says it pays for the review; kept for the operator's records.
  [[nodiscard]] Refusal recordReview(std::int64_t accountId, std::int64_t coins);
  // Credits the friend named by their user id and uses up the sender's gift.
  [[nodiscard]] Refusal giveFriendGift(std::int64_t senderAccountId, std::string_view friendUserId);
  // False when no account has this device id. Written to the audit log as `operatorName`'s.
  [[nodiscard]] bool setBanned(std::string_view deviceId, bool banned,
                               std::string_view operatorName);
  // Adds `correction.delta` coins (negative takes coins away) in one transaction, bumping the
  // revision like every change of the coins; the reason goes to the audit log with the change.
  [[nodiscard]] CorrectionResult correctCoins(std::string_view deviceId,
                                              const CoinCorrection& correction,
                                              std::string_view operatorName);
  // The newest first; the store keeps the last 20 of each account.
  [[nodiscard]] std::vector<CoinChange> recentCoinChanges(std::int64_t accountId);
  // Accounts whose device id or user id contains `text`, at most `limit` of them.
  [[nodiscard]] std::vector<AccountView> search(std::string_view text, std::size_t limit);
  // The balance writes' commits, for the operator's count of their batch sizes.
  [[nodiscard]] GroupCommit& balanceCommits() { return commits_; }

 private:
  [[nodiscard]] std::int64_t now() const;

  ConnectionPool& pool_;
  const Clock& clock_;
  GroupCommit commits_;
};

}  // namespace pillowick::server
