/*
 * Moves a payout from pending to approved or refused and keeps the account's redeem column in step
 * with it. request() and decide() each lease a connection, open a transaction and let conditional
 * UPDATEs settle races: zero changed rows means the condition no longer held. Returning before
 * commit() leaves the writes uncommitted. The reading methods share select(), which adds their
 * condition to one join of payouts and accounts.
 */
#include "server/PayoutStore.h"

#include <cmath>

#include "server/AccountStore.h"
#include "server/AuditLog.h"
#include "server/DateTimeText.h"
#include "server/NumberText.h"
#include "server/StoreTransaction.h"

namespace pillowick::server {

namespace {

// Values of the accounts.redeem column. Only 1 bars a new request, so an account may ask again
// after an approval (0) or a refusal (-1).
constexpr std::int64_t kRedeemNone = 0;
constexpr std::int64_t kRedeemPending = 1;
constexpr std::int64_t kRedeemRefused = -1;

// The fewest whole coins worth at least `cash` dollars. The quotient of two decimals that are not
// exact in binary can miss a whole number by a few units in the last place (5 / 0.00001 gives
// 499999.99999999994), so a shortfall far below any real fraction of a coin is forgiven.
double coinsCovering(double cash, double exchangeRate) {
  constexpr double kRoundingSlack = 1e-12;
  const double coins = cash / exchangeRate;
  // The slack matters when the quotient lands just above a whole number: 500000.00000000006 would
  // round up to 500001, but scaled down it is about 499999.9999995 and gives 500000. A real
  // fraction such as 500000.5 still gives 500001.
  return std::ceil(coins * (1.0 - kRoundingSlack));
}

// Why an account could not turn pending. Whatever else may have changed in between, the balance
// was what fell short.
Refusal requestRefusal(StoreConnection& connection, std::int64_t accountId) {
  auto account = connection.prepare("SELECT redeem, banned FROM accounts WHERE id = ?1");
  account.bind(1, accountId);
  if (!account.step()) {
    return Refusal::NotAuthorised;
  }
  // A ban is reported ahead of a pending payout, so a banned account whose redeem is 1 answers
  // Banned.
  if (account.integer(1) != 0) {
    return Refusal::Banned;
  }
  return account.integer(0) == kRedeemPending ? Refusal::PayoutPending : Refusal::BalanceTooLow;
}

}  // namespace

PayoutStore::PayoutStore(ConnectionPool& pool, const Clock& clock) : pool_(pool), clock_(clock) {}

// Prices the payout in coins, marks the account pending and inserts the payout row, both writes in
// one transaction so that an account is not left pending without a payout. For 20 dollars at
// 0.00001 dollars per coin the account must hold 2000000 coins.
Refusal PayoutStore::request(std::int64_t accountId, const PayoutRequest& payout,
                             double exchangeRate) {
  // The negated comparison also catches NaN, which a plain "<= 0" would let through, and it keeps
  // a zero rate out of the division.
  if (!(exchangeRate > 0.0)) {
    return Refusal::PayoutsClosed;
  }
  const double coinsNeeded = coinsCovering(payout.cash, exchangeRate);
  // This range check must come before the cast below, because converting a double that does not
  // fit into an int64 is undefined. NaN fails the first test, and cash of zero or less comes to
  // fewer than 1 coin.
  if (!(coinsNeeded >= 1.0) || coinsNeeded > static_cast<double>(AccountStore::kMaxCoins)) {
    return Refusal::BalanceTooLow;
  }
  const auto coins = static_cast<std::int64_t>(coinsNeeded);

  auto connection = pool_.lease();
  StoreTransaction transaction(connection);
  const std::int64_t now = unixSeconds(clock_.now());
  // The account turns pending only if nothing stands against it at that moment, so two requests
  // racing on two connections leave one pending payout.
  connection
      ->prepare(
          "UPDATE accounts SET redeem = ?2, updated_at = ?3 WHERE id = ?1 AND banned = 0 "
          "AND redeem <> ?2 AND coins >= ?4")
      .bind(1, accountId)
      .bind(2, kRedeemPending)
      .bind(3, now)
      .bind(4, coins)
      .run();
  if (connection->changedRows() == 0) {
    return requestRefusal(*connection, accountId);
  }
  // The coin figure is stored with the rate it came from, and decide() deducts that stored figure,
  // so a later change of the exchange rate does not alter a waiting payout.
  connection
      ->prepare(
          "INSERT INTO payouts (account_id, payout_account, payment_method, cash, coins, "
          "exchange_rate, client_exchange_rate, client_coins, state, requested_at) "
          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 'pending', ?9)")
      .bind(1, accountId)
      .bind(2, payout.payoutAccount)
      .bind(3, payout.paymentMethod)
      .bind(4, plainDecimal(payout.cash))
      .bind(5, coins)
      .bind(6, plainDecimal(exchangeRate))
      .bind(7, payout.clientExchangeRate)
      .bind(8, payout.clientCoins)
      .bind(9, now)
      .run();
  transaction.commit();
  return Refusal::None;
}

std::vector<PayoutRecord> PayoutStore::list() { return select("ORDER BY p.id", std::nullopt); }

std::vector<PayoutRecord> PayoutStore::listForAccount(std::int64_t accountId) {
  return select("WHERE p.account_id = ?1 ORDER BY p.id DESC", accountId);
}

std::vector<PayoutRecord> PayoutStore::listPending() {
  return select("WHERE p.state = 'pending' ORDER BY p.id", std::nullopt);
}

std::vector<PayoutRecord> PayoutStore::listRecentlyDecided(std::int64_t limit) {
  return select("WHERE p.state <> 'pending' ORDER BY p.id DESC LIMIT ?1", limit);
}

std::optional<PayoutRecord> PayoutStore::find(std::int64_t payoutId) {
  auto found = select("WHERE p.id = ?1", payoutId);
  return found.empty() ? std::nullopt : std::optional<PayoutRecord>(std::move(found.front()));
}

// The condition becomes part of the SQL text, so callers pass fixed text and hand over the
// variable part as `value`, which is bound. The inner join leaves out a payout that has no
// matching account row.
std::vector<PayoutRecord> PayoutStore::select(std::string_view condition,
                                              std::optional<std::int64_t> value) {
  auto connection = pool_.lease();
  auto statement = connection->prepare(
      "SELECT p.id, a.device_id, a.user_id, p.payout_account, p.payment_method, p.cash, p.coins, "
      "p.exchange_rate, p.client_exchange_rate, p.client_coins, p.state, p.requested_at, "
      "p.decided_at, a.coins FROM payouts p JOIN accounts a ON a.id = p.account_id " +
      std::string(condition));
  if (value) {
    statement.bind(1, *value);
  }
  std::vector<PayoutRecord> payouts;
  while (statement.step()) {
    PayoutRecord record;
    // Column numbers count from 0 in the order of the SELECT list above. A column inserted there
    // shifts the numbers of those after it, so both places must change together.
    record.id = statement.integer(0);
    record.deviceId = statement.text(1);
    record.userId = statement.text(2);
    record.payoutAccount = statement.text(3);
    record.paymentMethod = statement.integer(4);
    record.cash = statement.text(5);
    record.coins = statement.integer(6);
    record.exchangeRate = statement.text(7);
    record.clientExchangeRate = statement.text(8);
    record.clientCoins = statement.text(9);
    record.state = statement.text(10);
    record.requestedAt = fromUnixSeconds(statement.integer(11));
    // request() inserts no decided_at, so a payout that is still pending leaves this field empty.
    if (!statement.isNull(12)) {
      record.decidedAt = fromUnixSeconds(statement.integer(12));
    }
    record.accountCoins = statement.integer(13);
    payouts.push_back(std::move(record));
  }
  return payouts;
}

PayoutDecision PayoutStore::approve(std::int64_t payoutId, std::string_view operatorName) {
  return decide(payoutId, true, operatorName);
}

PayoutDecision PayoutStore::refuse(std::int64_t payoutId, std::string_view operatorName) {
  return decide(payoutId, false, operatorName);
}

// Both decisions take the same path: read the payout with its account, move the payout out of
// pending, update the account, append the audit entry, commit. The order matters, since the first
// UPDATE claims the payout before any coins move.
PayoutDecision PayoutStore::decide(std::int64_t payoutId, bool approve,
                                   std::string_view operatorName) {
  auto connection = pool_.lease();
  StoreTransaction transaction(connection);
  auto payout = connection->prepare(
      "SELECT p.state, p.coins, a.id, a.coins, a.device_id FROM payouts p JOIN accounts a "
      "ON a.id = p.account_id WHERE p.id = ?1");
  payout.bind(1, payoutId);
  if (!payout.step()) {
    return PayoutDecision::UnknownPayout;
  }
  if (payout.text(0) != "pending") {
    return PayoutDecision::NotPending;
  }
  const std::int64_t coins = payout.integer(1);
  const std::int64_t accountId = payout.integer(2);
  // This balance serves the audit text only. The deduction works on the coins column as it stands
  // when the UPDATE runs.
  const std::int64_t balance = payout.integer(3);
  const std::string deviceId = payout.text(4);
  const std::int64_t now = unixSeconds(clock_.now());
  // Each statement checks again what it depends on, so that two operators deciding at once
  // decide once, and a balance that fell meanwhile is not deducted below zero.
  connection
      ->prepare("UPDATE payouts SET state = ?2, decided_at = ?3 WHERE id = ?1 AND state = 'pending'")
      .bind(1, payoutId)
      .bind(2, approve ? "approved" : "refused")
      .bind(3, now)
      .run();
  // The row was pending when it was read above, so no change here means that another decision came
  // in between.
  if (connection->changedRows() == 0) {
    return PayoutDecision::NotPending;
  }
  // A refusal runs the same statement with 0 coins, so the balance is unchanged and only redeem
  // and the time are written. Approving 500000 coins against a balance of 700000 leaves 200000.
  connection
      ->prepare(
          "UPDATE accounts SET coins = coins - ?2, redeem = ?3, updated_at = ?4 WHERE id = ?1 "
          "AND coins >= ?2")
      .bind(1, accountId)
      .bind(2, approve ? coins : 0)
      .bind(3, approve ? kRedeemNone : kRedeemRefused)
      .bind(4, now)
      .run();
  if (connection->changedRows() == 0) {
    // Leaving without commit() means the payout's new state, already written above, is not
    // committed without its deduction.
    return PayoutDecision::BalanceTooLow;
  }
  const std::string state = approve ? "approved" : "refused";
  // Appended on the same connection before the commit, so the decision and its record are
  // committed together.
  AuditLog::append(*connection,
                   {std::string(operatorName), approve ? "approve payout" : "refuse payout",
                    "payout " + std::to_string(payoutId) + " of " + deviceId,
                    "pending, coins " + std::to_string(balance),
                    state + ", coins " + std::to_string(approve ? balance - coins : balance),
                    clock_.now()});
  transaction.commit();
  return PayoutDecision::Done;
}

}  // namespace pillowick::server
