#include "server/AccountStore.h"

#include <string>

#include "server/AuditLog.h"
#include "server/DateTimeText.h"
#include "server/StoreTransaction.h"

namespace pillowick::server {

namespace {

// Why the account may not change anything now, or Refusal::None.
Refusal changeRefusal(StoreConnection& connection, std::int64_t accountId) {
  auto statement = connection.prepare("SELECT banned FROM accounts WHERE id = ?1");
  statement.bind(1, accountId);
  if (!statement.step()) {
    return Refusal::NotAuthorised;
  }
  return statement.integer(0) != 0 ? Refusal::Banned : Refusal::None;
}

struct WriteVerdict {
  bool replay = false;  // the write was applied already: accept it, apply nothing
  Refusal refusal = Refusal::None;
};

// Why a balance write that changed no row was not applied. The write itself checks all of this in
// its one statement, so that the check holds against writers on other connections and nodes; this
// only names the reason afterwards. Its statement is done when this returns: a read left open
// across the commit makes every write markedly slower.
WriteVerdict checkWrite(StoreConnection& connection, std::int64_t accountId,
                        const BalanceWrite& write) {
  auto account =
      connection.prepare("SELECT banned, coins_rev, last_write_id FROM accounts WHERE id = ?1");
  account.bind(1, accountId);
  if (!account.step()) {
    return {false, Refusal::NotAuthorised};
  }
  // A replay changes nothing, so it is answered as the write it repeats was.
  if (!write.writeId.empty() && account.text(2) == write.writeId) {
    return {true, Refusal::None};
  }
  if (account.integer(0) != 0) {
    return {false, Refusal::Banned};
  }
  // Also when the account changed again between the write and this read: the game fetches anew.
  return {false, Refusal::BalanceChanged};
}

constexpr std::string_view kSelectAccount =
    "SELECT a.id, a.device_id, a.user_id, a.coins, a.redeem, a.banned, a.last_hourly_reward, "
    "a.created_at, a.updated_at, "
    "EXISTS (SELECT 1 FROM gifts g WHERE g.sender_account_id = a.id), "
    "EXISTS (SELECT 1 FROM reviews r WHERE r.account_id = a.id), a.coins_rev, a.last_write_id "
    "FROM accounts a WHERE ";

std::optional<AccountView> readAccount(StoreStatement& statement) {
  if (!statement.step()) {
    return std::nullopt;
  }
  AccountView account;
  account.id = statement.integer(0);
  account.deviceId = statement.text(1);
  account.userId = statement.text(2);
  account.coins = statement.integer(3);
  account.redeem = statement.integer(4);
  account.banned = statement.integer(5) != 0;
  if (!statement.isNull(6)) {
    account.lastHourlyReward = fromUnixSeconds(statement.integer(6));
  }
  account.createdAt = fromUnixSeconds(statement.integer(7));
  account.updatedAt = fromUnixSeconds(statement.integer(8));
  account.giftUsed = statement.integer(9) != 0;
  account.reviewed = statement.integer(10) != 0;
  account.coinsRevision = statement.integer(11);
  account.lastWriteId = statement.text(12);
  return account;
}

}  // namespace

AccountStore::AccountStore(ConnectionPool& pool, const Clock& clock)
    : pool_(pool), clock_(clock), commits_(pool) {}

std::optional<AccountView> AccountStore::find(std::int64_t accountId) {
  auto connection = pool_.lease();
  static const std::string kById = std::string(kSelectAccount) + "a.id = ?1";
  auto statement = connection->prepare(kById);
  statement.bind(1, accountId);
  return readAccount(statement);
}

std::optional<AccountView> AccountStore::findByDevice(std::string_view deviceId) {
  auto connection = pool_.lease();
  static const std::string kByDevice = std::string(kSelectAccount) + "a.device_id = ?1";
  auto statement = connection->prepare(kByDevice);
  statement.bind(1, deviceId);
  return readAccount(statement);
}

Refusal AccountStore::writeCoins(std::int64_t accountId, const BalanceWrite& write) {
  if (write.coins < 0 || write.coins > kMaxCoins) {
    return Refusal::BalanceOutOfRange;
  }
  const std::int64_t writtenAt = now();
  return commits_.run([&](StoreConnection& connection) {
    // The write is one conditional statement: applied when the account is not banned, the write
    // is not the one applied last, and the revision (when given) is still the account's.
    connection
        .prepare(
            "UPDATE accounts SET coins = ?2, coins_rev = coins_rev + 1, last_write_id = ?3, "
            "updated_at = ?4 WHERE id = ?1 AND banned = 0 AND (?3 = '' OR last_write_id <> ?3) "
            "AND (?5 < 0 OR coins_rev = ?5)")
        .bind(1, accountId)
        .bind(2, write.coins)
        .bind(3, write.writeId)
        .bind(4, writtenAt)
        .bind(5, write.basedOnRevision.value_or(-1))
        .run();
    if (connection.changedRows() == 1) {
      return Refusal::None;
    }
    // Not applied: the account says why (a replay is accepted as the write it repeats was).
    return checkWrite(connection, accountId, write).refusal;
  });
}

HourlyClaim AccountStore::claimHourlyReward(std::int64_t accountId) {
  auto connection = pool_.lease();
  StoreTransaction transaction(connection);
  const std::chrono::sys_seconds claimedAt = clock_.now();
  // A clock that went back counts as "not an hour yet", never as a free claim.
  connection
      ->prepare(
          "UPDATE accounts SET last_hourly_reward = ?2, updated_at = ?2 WHERE id = ?1 "
          "AND banned = 0 AND (last_hourly_reward IS NULL OR last_hourly_reward <= ?3)")
      .bind(1, accountId)
      .bind(2, unixSeconds(claimedAt))
      .bind(3, unixSeconds(claimedAt - kHourlyRewardInterval))
      .run();
  if (connection->changedRows() == 0) {
    const Refusal refusal = changeRefusal(*connection, accountId);
    return {refusal != Refusal::None ? refusal : Refusal::RewardNotDue, {}};
  }
  transaction.commit();
  return {Refusal::None, claimedAt};
}

Refusal AccountStore::recordReview(std::int64_t accountId, std::int64_t coins) {
  auto connection = pool_.lease();
  StoreTransaction transaction(connection);
  if (const Refusal refusal = changeRefusal(*connection, accountId); refusal != Refusal::None) {
    return refusal;
  }
  connection
      ->prepare(
          "INSERT INTO reviews (account_id, coins, reviewed_at) VALUES (?1, ?2, ?3) "
          "ON CONFLICT (account_id) DO NOTHING")
      .bind(1, accountId)
      .bind(2, coins)
      .bind(3, now())
      .run();
  if (connection->changedRows() == 0) {
    return Refusal::AlreadyReviewed;
  }
  transaction.commit();
  return Refusal::None;
}

Refusal AccountStore::giveFriendGift(std::int64_t senderAccountId, std::string_view friendUserId) {
  auto connection = pool_.lease();
  StoreTransaction transaction(connection);
  if (const Refusal refusal = changeRefusal(*connection, senderAccountId);
      refusal != Refusal::None) {
    return refusal;
  }
  auto friendAccount = connection->prepare("SELECT id FROM accounts WHERE user_id = ?1");
  friendAccount.bind(1, friendUserId);
  if (!friendAccount.step()) {
    return Refusal::UnknownFriend;
  }
  const std::int64_t friendId = friendAccount.integer(0);
  if (friendId == senderAccountId) {
    return Refusal::OwnFriendId;
  }
  const std::int64_t givenAt = now();
  // The gift's row is the proof it was used; its key lets only one of two racing gifts in.
  connection
      ->prepare(
          "INSERT INTO gifts (sender_account_id, friend_account_id, coins, given_at) "
          "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (sender_account_id) DO NOTHING")
      .bind(1, senderAccountId)
      .bind(2, friendId)
      .bind(3, kFriendGiftCoins)
      .bind(4, givenAt)
      .run();
  if (connection->changedRows() == 0) {
    return Refusal::GiftUsed;
  }
  connection
      ->prepare(
          "UPDATE accounts SET coins = coins + ?2, updated_at = ?3 WHERE id = ?1 AND coins <= ?4")
      .bind(1, friendId)
      .bind(2, kFriendGiftCoins)
      .bind(3, givenAt)
      .bind(4, kMaxCoins - kFriendGiftCoins)
      .run();
  if (connection->changedRows() == 0) {
    return Refusal::BalanceOutOfRange;
  }
  transaction.commit();
  return Refusal::None;
}

bool AccountStore::setBanned(std::string_view deviceId, bool banned,
                             std::string_view operatorName) {
  auto connection = pool_.lease();
  StoreTransaction transaction(connection);
  auto account = connection->prepare("SELECT banned FROM accounts WHERE device_id = ?1");
  account.bind(1, deviceId);
  if (!account.step()) {
    return false;
  }
  const bool wasBanned = account.integer(0) != 0;
  connection->prepare("UPDATE accounts SET banned = ?2, updated_at = ?3 WHERE device_id = ?1")
      .bind(1, deviceId)
      .bind(2, banned ? 1 : 0)
      .bind(3, now())
      .run();
  AuditLog::append(*connection, {std::string(operatorName), banned ? "ban" : "unban",
                                 std::string(deviceId), wasBanned ? "banned" : "not banned",
                                 banned ? "banned" : "not banned", clock_.now()});
  transaction.commit();
  return true;
}

CorrectionResult AccountStore::correctCoins(std::string_view deviceId,
                                            const CoinCorrection& correction,
                                            std::string_view operatorName) {
  if (correction.reason.empty()) {
    return CorrectionResult::NoReason;
  }
  if (correction.delta == 0) {
    return CorrectionResult::NoChange;
  }
  auto connection = pool_.lease();
  StoreTransaction transaction(connection);
  auto account =
      connection->prepare("SELECT id, coins, coins_rev FROM accounts WHERE device_id = ?1");
  account.bind(1, deviceId);
  if (!account.step()) {
    return CorrectionResult::UnknownAccount;
  }
  const std::int64_t accountId = account.integer(0);
  const std::int64_t coins = account.integer(1);
  const std::int64_t revision = account.integer(2);
  if (correction.delta > kMaxCoins || correction.delta < -kMaxCoins ||
      coins + correction.delta < 0 || coins + correction.delta > kMaxCoins) {
    return CorrectionResult::BalanceOutOfRange;
  }
  connection->prepare("UPDATE accounts SET coins = coins + ?2, updated_at = ?3 WHERE id = ?1")
      .bind(1, accountId)
      .bind(2, correction.delta)
      .bind(3, now())
      .run();
  const std::string sign = correction.delta > 0 ? "+" : "";
  AuditLog::append(
      *connection,
      {std::string(operatorName),
       "correct coins " + sign + std::to_string(correction.delta) + ": " + correction.reason,
       std::string(deviceId),
       "coins " + std::to_string(coins) + " (revision " + std::to_string(revision) + ")",
       "coins " + std::to_string(coins + correction.delta) + " (revision " +
           std::to_string(revision + 1) + ")",
       clock_.now()});
  transaction.commit();
  return CorrectionResult::Done;
}

std::vector<CoinChange> AccountStore::recentCoinChanges(std::int64_t accountId) {
  auto connection = pool_.lease();
  auto statement = connection->prepare(
      "SELECT revision, coins_before, coins_after, write_id, changed_at FROM coin_changes "
      "WHERE account_id = ?1 ORDER BY revision DESC");
  statement.bind(1, accountId);
  std::vector<CoinChange> changes;
  while (statement.step()) {
    changes.push_back({statement.integer(0), statement.integer(1), statement.integer(2),
                       statement.text(3), fromUnixSeconds(statement.integer(4))});
  }
  return changes;
}

std::vector<AccountView> AccountStore::search(std::string_view text, std::size_t limit) {
  auto connection = pool_.lease();
  // "Contains" as a text that replace() shortens, instead of LIKE, so that '%' and '_' in the text
  // are plain characters; replace() is the same in every store, where instr() is SQLite's own.
  static const std::string kSearch =
      std::string(kSelectAccount) +
      "?1 = '' OR replace(a.device_id, ?1, '') <> a.device_id OR "
      "replace(a.user_id, ?1, '') <> a.user_id ORDER BY a.id LIMIT ?2";
  auto statement = connection->prepare(kSearch);
  statement.bind(1, text);
  statement.bind(2, static_cast<std::int64_t>(limit));
  std::vector<AccountView> accounts;
  while (auto account = readAccount(statement)) {
    accounts.push_back(std::move(*account));
  }
  return accounts;
}

std::int64_t AccountStore::now() const { return unixSeconds(clock_.now()); }

}  // namespace pillowick::server
