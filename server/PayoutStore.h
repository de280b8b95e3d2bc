// The payout queue: requests from the game, decisions by the operator.
//
// A request is checked against the server's own exchange rate and the balance the server holds;
// what the game claims the amount is worth is only kept for the record. Accepting a request marks
// the account pending ("redeem" 1) and fixes the coins to deduct; nothing is deducted until the
// operator approves it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/Clock.h"
#include "server/ConnectionPool.h"
#include "server/Refusal.h"

namespace pillowick::server {

struct PayoutRequest {
  std::string payoutAccount;
  std::int64_t paymentMethod = 0;
  double cash = 0.0;
  std::string clientExchangeRate;
  std::string clientCoins;
};

struct PayoutRecord {
  std::int64_t id = 0;
  std::string deviceId;
  std::string userId;
  std::string payoutAccount;
  std::int64_t paymentMethod = 0;
  std::string cash;
  std::int64_t coins = 0;
  std::string exchangeRate;
  std::string clientExchangeRate;
  std::string clientCoins;
  std::string state;
  // The account's balance now, whatever the state of the payout.
  std::int64_t accountCoins = 0;
  std::chrono::sys_seconds requestedAt{};
  std::optional<std::chrono::sys_seconds> decidedAt;
};

enum class PayoutDecision { Done, UnknownPayout, NotPending, BalanceTooLow };

class PayoutStore {
 public:
  PayoutStore(ConnectionPool& pool, const Clock& clock);

  // `exchangeRate` is the server's dollars per coin at the time of the request.
  [[nodiscard]] Refusal request(std::int64_t accountId, const PayoutRequest& payout,
                                double exchangeRate);
  // Oldest first.
  [[nodiscard]] std::vector<PayoutRecord> list();
  // The payouts of one account, newest first.
  [[nodiscard]] std::vector<PayoutRecord> listForAccount(std::int64_t accountId);
  // The operator's queue: every pending payout, oldest first.
  [[nodiscard]] std::vector<PayoutRecord> listPending();
  // The last `limit` decided payouts, newest first.
  [[nodiscard]] std::vector<PayoutRecord> listRecentlyDecided(std::int64_t limit);
  [[nodiscard]] std::optional<PayoutRecord> find(std::int64_t payoutId);
  // A decision is taken once: of two decisions on the same payout, whoever comes second finds it
  // NotPending. Each is written to the audit log as `operatorName`'s.
  // Deducts the payout's coins and clears the account's pending state.
  [[nodiscard]] PayoutDecision approve(std::int64_t payoutId, std::string_view operatorName);
  // Marks the account's last request refused ("redeem" -1); the balance stays.
  [[nodiscard]] PayoutDecision refuse(std::int64_t payoutId, std::string_view operatorName);

 private:
  [[nodiscard]] PayoutDecision decide(std::int64_t payoutId, bool approve,
                                      std::string_view operatorName);
  // `condition` may name one bound value as ?1.
  [[nodiscard]] std::vector<PayoutRecord> select(std::string_view condition,
                                                 std::optional<std::int64_t> value);

  ConnectionPool& pool_;
  const Clock& clock_;
};

}  // namespace pillowick::server
