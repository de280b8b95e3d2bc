// The operators' web console: server-rendered pages over the store, behind a login.
//
// Every page and action needs a live session: a request without one is sent to the login page and
// changes nothing. Every action (a POST) also needs the session's CSRF token in its form, and is
// refused without it. Sessions end after `sessionTimeout` without a request, at logout, and when
// their operator is removed. Failed logins are rate-limited (LoginThrottle); a wrong password and
// an unknown operator get the same answer after the same work. Pages are sent with a content
// security policy that lets them load only the console's own style sheet and script.
//
// The console knows no HTTP library and no connection: whichever front serves it hands it an
// HttpRequest and sends back the HttpResponse it fills. Session cookies are marked Secure when the
// request came over TLS, as the TLS proxy in front says with X-Forwarded-Proto: https.
#pragma once

#include <chrono>

#include "server/Clock.h"
#include "server/GameStore.h"
#include "server/HttpMessage.h"
#include "server/console/ConsolePage.h"
#include "server/console/ConsoleSessions.h"
#include "server/console/LoginThrottle.h"

namespace pillowick::server::console {

struct ConsoleOptions {
  std::chrono::seconds sessionTimeout{1800};
};

class WebConsole {
 public:
  static constexpr const char* kSessionCookie = "pillowick_session";
  static constexpr const char* kLoginCookie = "pillowick_login";

  WebConsole(GameStore& store, const Clock& clock, ConsoleOptions options = {});

  // Fills `response`; a failure of the store is thrown on to the caller.
  void handle(const HttpRequest& request, HttpResponse& response);

 private:
  void loginForm(const HttpRequest& request, int status, std::string_view error,
                 HttpResponse& response);
  void logIn(const HttpRequest& request, HttpResponse& response);
  void serveAuthenticated(const HttpRequest& request, const ConsoleSession& session,
                          HttpResponse& response);
  void renderFor(const ConsoleSession& session, const Page& page, HttpResponse& response);
  [[nodiscard]] std::optional<ConsoleSession> liveSession(const HttpRequest& request);

  GameStore& store_;
  const Clock& clock_;
  ConsoleSessions sessions_;
  LoginThrottle throttle_;
};

// The value of cookie `name` in a Cookie header, "" when absent.
[[nodiscard]] std::string cookieValue(std::string_view header, std::string_view name);

}  // namespace pillowick::server::console
