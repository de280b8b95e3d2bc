// The web console of an in-process game server, served on its own port of 127.0.0.1, and a small
// browser for it that keeps its cookies and reads the CSRF token off the pages it gets.
#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

#include "../InProcessServer.h"
#include "server/console/ConsoleServer.h"
#include "server/console/WebConsole.h"

namespace pillowick::server::testing {

class ConsoleHarness {
 public:
  static constexpr std::chrono::seconds kSessionTimeout{600};

  ConsoleHarness();
  ~ConsoleHarness();
  ConsoleHarness(const ConsoleHarness&) = delete;
  ConsoleHarness& operator=(const ConsoleHarness&) = delete;

  [[nodiscard]] InProcessServer& game() { return game_; }
  [[nodiscard]] int port() const { return port_; }
  // Adds an operator to the store (fails the test when refused).
  void addOperator(const std::string& name, const std::string& password);

 private:
  InProcessServer game_;
  std::unique_ptr<console::WebConsole> console_;
  std::unique_ptr<console::ConsoleServer> server_;
  std::thread serving_;
  int port_ = 0;
};

struct ConsoleAnswer {
  int status = 0;
  std::string body;
  std::string location;
};

class ConsoleBrowser {
 public:
  explicit ConsoleBrowser(int port);
  // Another connection with the same cookies: a second tab, or a second click.
  ConsoleBrowser(const ConsoleBrowser& other);
  ConsoleBrowser(ConsoleBrowser&&) = default;
  ConsoleBrowser& operator=(const ConsoleBrowser&) = delete;
  ConsoleBrowser& operator=(ConsoleBrowser&&) = delete;

  ConsoleAnswer get(const std::string& path);
  // Sends the session's CSRF token along unless `withCsrf` is false.
  ConsoleAnswer post(const std::string& path, httplib::Params fields, bool withCsrf = true);
  // Gets the login form, posts it; the answer of the POST.
  ConsoleAnswer logIn(const std::string& name, const std::string& password);
  [[nodiscard]] const std::string& csrfToken() const { return csrf_; }
  void forgetCookies() { cookies_.clear(); }

 private:
  ConsoleAnswer keep(const httplib::Result& result);

  int port_ = 0;
  httplib::Client http_;
  std::map<std::string, std::string> cookies_;
  std::string csrf_;
  std::string loginToken_;
};

}  // namespace pillowick::server::testing
