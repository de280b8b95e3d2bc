// The HTTP face of the game server: the twelve game endpoints and the connectivity check, with the
// limits that keep bad clients from hurting good ones.
//
// The HTTP front (HttpFront) holds the connections and enforces the limits; the endpoints run on
// its workers against the store, and a failure of the store answers 503 without details. stop()
// stops accepting and lets every request already begun finish and be answered within the grace
// period, so nothing acknowledged is lost. Every answer is counted in the operator's metrics.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "server/AbuseGuard.h"
#include "server/Clock.h"
#include "server/GameStore.h"
#include "server/HttpFront.h"
#include "server/Router.h"
#include "server/ServerLimits.h"
#include "server/ServerMetrics.h"

namespace pillowick::server {

class GameServer {
 public:
  GameServer(GameStore& store, const Clock& clock, ServerLimits limits = {});
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Binds and listens; the port actually bound (the one picked when `port` is 0), or nothing
  // when the address cannot be bound.
  [[nodiscard]] std::optional<int> bind(const std::string& host, int port);
  // Serves GET /metrics (Prometheus text) on an address of its own, apart from the game's
  // traffic; call before serve(). The port bound, or nothing.
  [[nodiscard]] std::optional<int> bindMetrics(const std::string& host, int port);
  // Accepts and answers requests until stop(); false when the accept loop failed.
  bool serve();
  // Safe from any thread, also before serve() has started or while it is starting: a serve()
  // that has not started yet returns at once.
  void stop();
  [[nodiscard]] bool isServing() const;

 private:
  GameStore& store_;
  AbuseGuard guard_;
  ServerMetrics metrics_;
  Router router_;
  Router metricsRouter_;
  std::unique_ptr<HttpFront> front_;
  std::unique_ptr<HttpFront> metricsFront_;
};

}  // namespace pillowick::server
