// Serves the web console on a listener of its own, through the server's HTTP front, apart from
// the game's endpoints: a console on another address (loopback, or behind a TLS proxy) keeps the
// operators' pages off the players' port. It only carries requests to WebConsole and its answers
// back, and answers 503 without details when the store fails.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/HttpFront.h"
#include "server/console/WebConsole.h"

namespace pillowick::server::console {

// Where the console listens, from "ADDR:PORT", "[V6ADDR]:PORT", ":PORT" or "PORT" (loopback then).
struct ConsoleAddress {
  std::string host;
  int port = 0;
};

[[nodiscard]] std::optional<ConsoleAddress> parseConsoleAddress(std::string_view text);

class ConsoleServer {
 public:
  explicit ConsoleServer(WebConsole& console);
  ~ConsoleServer();
  ConsoleServer(const ConsoleServer&) = delete;
  ConsoleServer& operator=(const ConsoleServer&) = delete;

  // The port bound (the one picked when `port` is 0), or nothing when it cannot be bound.
  [[nodiscard]] std::optional<int> bind(const std::string& host, int port);
  // Answers requests until stop().
  bool serve();
  // Safe from any thread, also before serve() has started.
  void stop();
  [[nodiscard]] bool isServing() const;

 private:
  std::unique_ptr<HttpFront> front_;
};

}  // namespace pillowick::server::console
