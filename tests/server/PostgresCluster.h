// A real PostgreSQL server for tests and benchmarks: a fresh cluster in a temporary directory on a
// free port of 127.0.0.1, started at its first use in a program and stopped when the program ends
// (also when it is killed: a watchdog process stops the cluster once the program is gone).
//
// PostgreSQL refuses to run as root, so a program running as root runs it as the "postgres" user
// that Debian's package creates. The cluster keeps text as bytes (SQL_ASCII, C locale), as a SQLite
// file does, and syncs every commit.
#pragma once

#include <string>
#include <vector>

#include "server/StoreAddress.h"

namespace pillowick::server::testing {

// A port of 127.0.0.1 that was free a moment ago.
[[nodiscard]] int freeLoopbackPort();

class PostgresCluster {
 public:
  // The cluster of this program, started at the first call; nullptr when PostgreSQL cannot run
  // here, and unavailableReason() says why.
  [[nodiscard]] static PostgresCluster* shared();
  [[nodiscard]] static const std::string& unavailableReason();

  // A new, empty database on the cluster.
  [[nodiscard]] StoreAddress createDatabase();
  // Drops every database created so far, ending what is still connected to them, so that a long
  // run holds a test's worth of databases on disk instead of all of them.
  void dropDatabases();
  [[nodiscard]] int port() const { return port_; }

  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;
  ~PostgresCluster();

 private:
  PostgresCluster() = default;
  // Starts the cluster; returns why it could not, or "" once it runs.
  [[nodiscard]] std::string start();
  [[nodiscard]] std::string serverUri() const;

  std::string directory_;
  int port_ = 0;
  int watchdogPipe_ = -1;
  int watchdog_ = -1;
  int databases_ = 0;
  std::vector<std::string> created_;
};

}  // namespace pillowick::server::testing
