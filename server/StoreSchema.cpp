#include "server/StoreSchema.h"

#include <string>

#include "server/SqliteTransaction.h"
#include "server/StoreError.h"

namespace pillowick::server {

namespace {

constexpr int kSchemaVersion = 3;

constexpr const char* kCreateTables = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
  id INTEGER PRIMARY KEY,
  device_id TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  user_id TEXT NOT NULL UNIQUE,
  coins INTEGER NOT NULL,
  redeem INTEGER NOT NULL DEFAULT 0,
  banned INTEGER NOT NULL DEFAULT 0,
  last_hourly_reward INTEGER,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS payouts (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  payout_account TEXT NOT NULL,
  payment_method INTEGER NOT NULL,
  cash TEXT NOT NULL,
  coins INTEGER NOT NULL,
  exchange_rate TEXT NOT NULL,
  client_exchange_rate TEXT NOT NULL,
  client_coins TEXT NOT NULL,
  state TEXT NOT NULL CHECK (state IN ('pending', 'approved', 'refused')),
  requested_at INTEGER NOT NULL,
  decided_at INTEGER
);
CREATE INDEX IF NOT EXISTS payouts_by_account ON payouts(account_id);
CREATE TABLE IF NOT EXISTS gifts (
  sender_account_id INTEGER PRIMARY KEY REFERENCES accounts(id),
  friend_account_id INTEGER NOT NULL REFERENCES accounts(id),
  coins INTEGER NOT NULL,
  given_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS reviews (
  account_id INTEGER PRIMARY KEY REFERENCES accounts(id),
  coins INTEGER NOT NULL,
  reviewed_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS ad_reports (
  id INTEGER PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  ad_type INTEGER NOT NULL,
  coins INTEGER NOT NULL,
  reported_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS playtime_reports (
  id INTEGER PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  play_time INTEGER NOT NULL,
  reported_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS settings (
  name TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
)sql";

// Version 2: the balance revision and the last applied write of each account. Every change of the
// coins bumps the revision: the balance write bumps it itself (also when it writes the same
// balance); the trigger bumps it for every other statement that changes the coins, so no cause of a
// change (a gift, a payout decision, an operator command) can forget it.
constexpr const char* kBalanceRevision = R"sql(
ALTER TABLE accounts ADD COLUMN coins_rev INTEGER NOT NULL DEFAULT 0;
ALTER TABLE accounts ADD COLUMN last_write_id TEXT NOT NULL DEFAULT '';
CREATE TRIGGER IF NOT EXISTS accounts_coins_rev AFTER UPDATE OF coins ON accounts
  FOR EACH ROW WHEN NEW.coins IS NOT OLD.coins AND NEW.coins_rev IS OLD.coins_rev
  BEGIN UPDATE accounts SET coins_rev = coins_rev + 1 WHERE id = NEW.id; END;
)sql";

// Version 3: the operators of the web console, the audit log of every operator action, and the
// recent changes of each account's coins. The trigger records every change of the coins, whatever
// statement made it, under the revision it produced (every change bumps the revision by one); it
// keeps the last 20 of each account, so the table stays small under a busy game. Every statement
// that changes the coins also sets updated_at from the server's clock, which dates the change.
constexpr const char* kOperatorsAndHistory = R"sql(
CREATE TABLE IF NOT EXISTS operators (
  name TEXT PRIMARY KEY,
  password_hash TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS audit_log (
  id INTEGER PRIMARY KEY,
  operator TEXT NOT NULL,
  action TEXT NOT NULL,
  subject TEXT NOT NULL,
  before TEXT NOT NULL,
  after TEXT NOT NULL,
  done_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS coin_changes (
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  revision INTEGER NOT NULL,
  coins_before INTEGER NOT NULL,
  coins_after INTEGER NOT NULL,
  write_id TEXT NOT NULL,
  changed_at INTEGER NOT NULL,
  PRIMARY KEY (account_id, revision)
) WITHOUT ROWID;
CREATE TRIGGER IF NOT EXISTS accounts_coin_changes AFTER UPDATE OF coins ON accounts
  FOR EACH ROW WHEN NEW.coins IS NOT OLD.coins OR NEW.coins_rev IS NOT OLD.coins_rev
  BEGIN
    INSERT OR REPLACE INTO coin_changes
      (account_id, revision, coins_before, coins_after, write_id, changed_at)
      VALUES (NEW.id, OLD.coins_rev + 1, OLD.coins, NEW.coins,
              CASE WHEN NEW.coins_rev IS NOT OLD.coins_rev THEN NEW.last_write_id ELSE '' END,
              NEW.updated_at);
    DELETE FROM coin_changes WHERE account_id = NEW.id AND revision <= OLD.coins_rev + 1 - 20;
  END;
)sql";

int schemaVersion(SqliteConnection& connection) {
  auto statement = connection.prepare("PRAGMA user_version");
  return statement.step() ? static_cast<int>(statement.integer(0)) : 0;
}

}  // namespace

void StoreSchema::apply(SqliteConnection& connection) {
  {
    auto journal = connection.prepare("PRAGMA journal_mode = WAL");
    if (!journal.step() || journal.text(0) != "wal") {
      throw StoreError("the database cannot use write-ahead logging (is it on a network share?)");
    }
  }
  SqliteTransaction transaction(connection);
  const int version = schemaVersion(connection);
  if (version > kSchemaVersion) {
    throw StoreError("the database was written by a newer pillowick-server (schema " +
                     std::to_string(version) + "); use that version");
  }
  connection.execute(kCreateTables);
  if (version < 2) {
    connection.execute(kBalanceRevision);
  }
  if (version < 3) {
    connection.execute(kOperatorsAndHistory);
  }
  connection.execute("PRAGMA user_version = " + std::to_string(kSchemaVersion));
  transaction.commit();
}

}  // namespace pillowick::server
