// `pillowick-server serve`: runs the game server until SIGTERM or SIGINT.
//
// Once it accepts connections it prints exactly one line, "listening on http://HOST:PORT", on
// standard output and flushes it; tools wait for that line and read the port from it.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace pillowick::server {

struct ServeOptions {
  // A SQLite file, or a postgresql:// URI (see StoreAddress).
  std::string database;
  std::string host = "127.0.0.1";
  int port = 8080;
  // GET /metrics for the operator, on loopback unless told otherwise; port 0 picks a free one,
  // reported on standard error.
  std::string metricsHost = "127.0.0.1";
  int metricsPort = 0;
  std::size_t maxConnectionsPerAddress = 1000;
  int shutdownGraceSeconds = 5;
  // Balancers whose X-Forwarded-For names the client (see ServerLimits::trustedProxies).
  std::vector<std::string> trustedProxies;
  // "ADDR:PORT", ":PORT" or "PORT" of the operators' web console; empty: no console.
  std::string consoleListen;
  int consoleSessionTimeout = 1800;
};

// Returns the process exit code: 0 after a clean stop, 1 when it could not start or failed.
int runServe(const ServeOptions& options, std::ostream& out, std::ostream& err);

}  // namespace pillowick::server
