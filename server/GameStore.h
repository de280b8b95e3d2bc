// Everything the server keeps, in one SQLite file or one PostgreSQL database: accounts, payouts,
// statistics, remote settings.
//
// Opening it prepares the store (tables; a SQLite file's write-ahead log). The server and the admin
// command each open their own GameStore on the same store; the database's locking keeps them
// apart. On PostgreSQL any number of servers share one database, and a node keeps nothing of its
// own but caches that any node can rebuild.
#pragma once

#include <cstddef>

#include "server/AccountStore.h"
#include "server/AuditLog.h"
#include "server/Clock.h"
#include "server/ConnectionPool.h"
#include "server/DeviceRegistry.h"
#include "server/OperatorStore.h"
#include "server/PasswordHasher.h"
#include "server/PayoutStore.h"
#include "server/SettingsStore.h"
#include "server/StatisticsStore.h"
#include "server/StoreAddress.h"

namespace pillowick::server {

struct GameStoreOptions {
  // One a request thread is enough; more only wait on SQLite's single writer.
  std::size_t connections = 8;
  int passwordIterations = PasswordHasher::kDefaultIterations;
  std::size_t concurrentHashes = 4;
  std::size_t maxWaitingHashes = 16;
};

class GameStore {
 public:
  // Throws StoreError when the store cannot be opened or prepared.
  GameStore(const StoreAddress& address, const Clock& clock, GameStoreOptions options = {});

  DeviceRegistry& devices() { return devices_; }
  AccountStore& accounts() { return accounts_; }
  PayoutStore& payouts() { return payouts_; }
  StatisticsStore& statistics() { return statistics_; }
  SettingsStore& settings() { return settings_; }
  OperatorStore& operators() { return operators_; }
  AuditLog& audit() { return audit_; }

 private:
  ConnectionPool pool_;
  PasswordHasher hasher_;
  DeviceRegistry devices_;
  AccountStore accounts_;
  PayoutStore payouts_;
  StatisticsStore statistics_;
  SettingsStore settings_;
  OperatorStore operators_;
  AuditLog audit_;
};

}  // namespace pillowick::server
