// A game server inside the test process, on a free port of 127.0.0.1, with a fresh store (see
// TestStore) and a clock the test moves by hand. Short timeouts keep the slow-client tests quick.
#pragma once

#include <memory>
#include <thread>

#include "FakeClock.h"
#include "GameClient.h"
#include "TempDirectory.h"
#include "TestStore.h"
#include "server/GameServer.h"
#include "server/GameStore.h"

namespace pillowick::server::testing {

[[nodiscard]] ServerLimits quickLimits();

class InProcessServer {
 public:
  explicit InProcessServer(ServerLimits limits = quickLimits());
  ~InProcessServer();
  InProcessServer(const InProcessServer&) = delete;
  InProcessServer& operator=(const InProcessServer&) = delete;

  [[nodiscard]] int port() const { return port_; }
  [[nodiscard]] GameClient client() const { return GameClient(port_); }
  [[nodiscard]] GameStore& store() { return *store_; }
  [[nodiscard]] FakeClock& clock() { return clock_; }
  [[nodiscard]] const StoreAddress& storeAddress() const { return address_; }
  // A connection of its own to the store.
  [[nodiscard]] std::unique_ptr<StoreConnection> openConnection() const;
  // Rows of a table of the store, read through a connection of its own.
  [[nodiscard]] std::int64_t rowCount(const std::string& table) const;

 private:
  TempDirectory directory_;
  StoreAddress address_;
  FakeClock clock_;
  std::unique_ptr<GameStore> store_;
  std::unique_ptr<GameServer> server_;
  std::thread serving_;
  int port_ = 0;
};

}  // namespace pillowick::server::testing
