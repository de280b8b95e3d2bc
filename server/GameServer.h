// The HTTP face of the game server: the twelve game endpoints and the connectivity check, with the
// limits that keep bad clients from hurting good ones.
//
// Bodies are capped, slow clients time out, requests run on a bounded set of workers, and a failure
// of the store answers 503 without details. stop() ends the accept loop and lets every request
// already being handled finish and be answered, so nothing acknowledged is lost.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "server/Clock.h"
#include "server/GameStore.h"

namespace httplib {
class Server;
}

namespace pillowick::server {

struct ServerLimits {
  std::chrono::milliseconds readTimeout{5000};
  std::chrono::milliseconds writeTimeout{5000};
  // A kept-alive connection holds its worker while it idles, so idling is kept short.
  std::chrono::seconds keepAliveTimeout{2};
  std::size_t keepAliveMaxRequests = 100;
  std::size_t maxBodyBytes = 64 * 1024;
  std::size_t workerThreads = 64;
  std::size_t maxWaitingConnections = 256;
};

class GameServer {
 public:
  GameServer(GameStore& store, const Clock& clock, ServerLimits limits = {});
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Binds and listens; the port actually bound (the one picked when `port` is 0), or nothing
  // when the address cannot be bound.
  [[nodiscard]] std::optional<int> bind(const std::string& host, int port);
  // Accepts and answers requests until stop(); false when the accept loop failed.
  bool serve();
  // Safe from any thread, also before serve() has started or while it is starting: a serve()
  // that has not started yet returns at once.
  void stop();
  [[nodiscard]] bool isServing() const;

 private:
  std::unique_ptr<httplib::Server> http_;
  std::atomic<bool> stopRequested_{false};
  std::atomic<bool> inServe_{false};
  // The socket the library listens on, once bound.
  std::atomic<int> listeningSocket_{-1};
};

}  // namespace pillowick::server
