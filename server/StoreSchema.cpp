#include "server/StoreSchema.h"

#include <string>
#include <string_view>

#include "server/StoreError.h"
#include "server/StoreTransaction.h"

namespace pillowick::server {

namespace {

constexpr int kSchemaVersion = 3;

// The tables as both stores spell them: {integer} is a 64-bit whole number (SQLite's INTEGER,
// PostgreSQL's BIGINT), {key} a generated row key and {serial_key} one never used twice. The
// indexes by state and by time serve the console's payout queue and its statistics of a period
// (the report indexes hold every column the statistics read, so a period is read from the index
// alone); they are made on every start, so a file made before them gets them too.
constexpr const char* kTables = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
  id {key},
  device_id TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  user_id TEXT NOT NULL UNIQUE,
  coins {integer} NOT NULL,
  redeem {integer} NOT NULL DEFAULT 0,
  banned {integer} NOT NULL DEFAULT 0,
  last_hourly_reward {integer},
  created_at {integer} NOT NULL,
  updated_at {integer} NOT NULL
);
CREATE TABLE IF NOT EXISTS payouts (
  id {serial_key},
  account_id {integer} NOT NULL REFERENCES accounts(id),
  payout_account TEXT NOT NULL,
  payment_method {integer} NOT NULL,
  cash TEXT NOT NULL,
  coins {integer} NOT NULL,
  exchange_rate TEXT NOT NULL,
  client_exchange_rate TEXT NOT NULL,
  client_coins TEXT NOT NULL,
  state TEXT NOT NULL CHECK (state IN ('pending', 'approved', 'refused')),
  requested_at {integer} NOT NULL,
  decided_at {integer}
);
CREATE INDEX IF NOT EXISTS payouts_by_account ON payouts(account_id);
CREATE INDEX IF NOT EXISTS payouts_by_state ON payouts(state, id);
CREATE TABLE IF NOT EXISTS gifts (
  sender_account_id {integer} PRIMARY KEY REFERENCES accounts(id),
  friend_account_id {integer} NOT NULL REFERENCES accounts(id),
  coins {integer} NOT NULL,
  given_at {integer} NOT NULL
);
CREATE TABLE IF NOT EXISTS reviews (
  account_id {integer} PRIMARY KEY REFERENCES accounts(id),
  coins {integer} NOT NULL,
  reviewed_at {integer} NOT NULL
);
CREATE TABLE IF NOT EXISTS ad_reports (
  id {key},
  account_id {integer} NOT NULL REFERENCES accounts(id),
  ad_type {integer} NOT NULL,
  coins {integer} NOT NULL,
  reported_at {integer} NOT NULL
);
CREATE INDEX IF NOT EXISTS ad_reports_by_time
  ON ad_reports(reported_at, ad_type, coins, account_id);
CREATE TABLE IF NOT EXISTS playtime_reports (
  id {key},
  account_id {integer} NOT NULL REFERENCES accounts(id),
  play_time {integer} NOT NULL,
  reported_at {integer} NOT NULL
);
CREATE INDEX IF NOT EXISTS playtime_reports_by_time
  ON playtime_reports(reported_at, play_time, account_id);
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
ALTER TABLE accounts ADD COLUMN coins_rev {integer} NOT NULL DEFAULT 0;
ALTER TABLE accounts ADD COLUMN last_write_id TEXT NOT NULL DEFAULT '';
)sql";

constexpr const char* kSqliteRevisionTrigger = R"sql(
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
  created_at {integer} NOT NULL
);
CREATE TABLE IF NOT EXISTS audit_log (
  id {key},
  operator TEXT NOT NULL,
  action TEXT NOT NULL,
  subject TEXT NOT NULL,
  before TEXT NOT NULL,
  after TEXT NOT NULL,
  done_at {integer} NOT NULL
);
CREATE TABLE IF NOT EXISTS coin_changes (
  account_id {integer} NOT NULL REFERENCES accounts(id),
  revision {integer} NOT NULL,
  coins_before {integer} NOT NULL,
  coins_after {integer} NOT NULL,
  write_id TEXT NOT NULL,
  changed_at {integer} NOT NULL,
  PRIMARY KEY (account_id, revision)
){without_rowid};
)sql";

constexpr const char* kSqliteCoinChangesTrigger = R"sql(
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

// PostgreSQL's BEFORE trigger has bumped the revision already when this one runs, so a balance
// write is told from another change by the write id it sets.
constexpr const char* kPostgresCoinChangesTrigger = R"sql(
CREATE OR REPLACE FUNCTION accounts_coin_changes() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.coins IS DISTINCT FROM OLD.coins OR NEW.coins_rev IS DISTINCT FROM OLD.coins_rev THEN
    INSERT INTO coin_changes
      (account_id, revision, coins_before, coins_after, write_id, changed_at)
      VALUES (NEW.id, OLD.coins_rev + 1, OLD.coins, NEW.coins,
              CASE WHEN NEW.last_write_id IS DISTINCT FROM OLD.last_write_id
                   THEN NEW.last_write_id ELSE '' END,
              NEW.updated_at)
      ON CONFLICT (account_id, revision) DO UPDATE SET coins_before = EXCLUDED.coins_before,
        coins_after = EXCLUDED.coins_after, write_id = EXCLUDED.write_id,
        changed_at = EXCLUDED.changed_at;
    DELETE FROM coin_changes WHERE account_id = NEW.id AND revision <= OLD.coins_rev + 1 - 20;
  END IF;
  RETURN NULL;
END $$;
CREATE TRIGGER accounts_coin_changes AFTER UPDATE OF coins ON accounts
  FOR EACH ROW EXECUTE FUNCTION accounts_coin_changes();
)sql";

constexpr const char* kPostgresRevisionTrigger = R"sql(
CREATE OR REPLACE FUNCTION accounts_coins_rev() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.coins IS DISTINCT FROM OLD.coins AND NEW.coins_rev IS NOT DISTINCT FROM OLD.coins_rev THEN
    NEW.coins_rev := OLD.coins_rev + 1;
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER accounts_coins_rev BEFORE UPDATE OF coins ON accounts
  FOR EACH ROW EXECUTE FUNCTION accounts_coins_rev();
)sql";

// The parts of the schema each store spells in its own way.
struct Dialect {
  const char* integer;
  const char* key;
  const char* serialKey;
  const char* withoutRowid;
  const char* revisionTrigger;
  const char* coinChangesTrigger;
};

Dialect dialectOf(const StoreConnection& connection) {
  if (connection.kind() == StoreKind::PostgreSql) {
    return {"BIGINT", "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY",
            "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY", "",
            kPostgresRevisionTrigger, kPostgresCoinChangesTrigger};
  }
  return {"INTEGER",          "INTEGER PRIMARY KEY",  "INTEGER PRIMARY KEY AUTOINCREMENT",
          " WITHOUT ROWID",   kSqliteRevisionTrigger, kSqliteCoinChangesTrigger};
}

std::string replaced(std::string text, std::string_view token, std::string_view by) {
  for (std::size_t at = text.find(token); at != std::string::npos;
       at = text.find(token, at + by.size())) {
    text.replace(at, token.size(), by);
  }
  return text;
}

std::string spelled(const char* sql, const Dialect& dialect) {
  std::string text = replaced(sql, "{serial_key}", dialect.serialKey);
  text = replaced(std::move(text), "{key}", dialect.key);
  text = replaced(std::move(text), "{without_rowid}", dialect.withoutRowid);
  return replaced(std::move(text), "{integer}", dialect.integer);
}

int schemaVersion(StoreConnection& connection) {
  if (connection.kind() == StoreKind::PostgreSql) {
    // Every server that starts on the database waits here for the one migrating it.
    connection.execute(
        "SELECT pg_advisory_xact_lock(7361902); "
        "CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)");
    auto statement = connection.prepare("SELECT max(version) FROM schema_version");
    return statement.step() && !statement.isNull(0) ? static_cast<int>(statement.integer(0)) : 0;
  }
  auto statement = connection.prepare("PRAGMA user_version");
  return statement.step() ? static_cast<int>(statement.integer(0)) : 0;
}

void recordSchemaVersion(StoreConnection& connection) {
  if (connection.kind() == StoreKind::PostgreSql) {
    connection.execute("DELETE FROM schema_version");
    connection.prepare("INSERT INTO schema_version (version) VALUES (?1)")
        .bind(1, kSchemaVersion)
        .run();
    return;
  }
  connection.execute("PRAGMA user_version = " + std::to_string(kSchemaVersion));
}

// A SQLite file is switched to write-ahead logging, outside any transaction.
void useWriteAheadLog(StoreConnection& connection) {
  if (connection.kind() != StoreKind::SqliteFile) {
    return;
  }
  auto journal = connection.prepare("PRAGMA journal_mode = WAL");
  if (!journal.step() || journal.text(0) != "wal") {
    throw StoreError("the database cannot use write-ahead logging (is it on a network share?)");
  }
}

}  // namespace

void StoreSchema::apply(StoreConnection& connection) {
  useWriteAheadLog(connection);
  const Dialect dialect = dialectOf(connection);
  StoreTransaction transaction(connection);
  const int version = schemaVersion(connection);
  if (version > kSchemaVersion) {
    throw StoreError("the database was written by a newer pillowick-server (schema " +
                     std::to_string(version) + "); use that version");
  }
  connection.execute(spelled(kTables, dialect));
  if (version < 2) {
    connection.execute(spelled(kBalanceRevision, dialect));
    connection.execute(dialect.revisionTrigger);
  }
  if (version < 3) {
    connection.execute(spelled(kOperatorsAndHistory, dialect));
    connection.execute(dialect.coinChangesTrigger);
  }
  recordSchemaVersion(connection);
  transaction.commit();
}

}  // namespace pillowick::server
