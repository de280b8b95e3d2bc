/*
 * Routes console requests and keeps the login state between them. handle answers static files and
 * the login page itself, and passes the rest to serveAuthenticated only with a live session.
 * There, GET and HEAD run a page handler and render its result, while POST runs an action handler
 * once the CSRF token matches. An action answers with a redirect and leaves its notice in the
 * session, where the next rendered page picks it up. Sessions and the login throttle are members,
 * so one WebConsole must serve all the requests that are to share them.
 */
#include "server/console/WebConsole.h"

#include <array>

#include "server/console/AccountPages.h"
#include "server/console/AuditPage.h"
#include "server/console/LoginPage.h"
#include "server/console/PageLayout.h"
#include "server/console/PayoutPages.h"
#include "server/console/SettingsPage.h"
#include "server/console/StatisticsPage.h"

namespace pillowick::server::console {

namespace {

struct PageRoute {
  std::string_view path;
  PageHandler handler;
};

struct ActionRoute {
  std::string_view path;
  ActionHandler handler;
};

// Paths are matched whole, without prefixes. /settings stands in both tables because the method
// decides which one is searched.
constexpr std::array kPages{
    PageRoute{"/payouts", payoutQueuePage},   PageRoute{"/payouts/confirm", payoutConfirmPage},
    PageRoute{"/accounts", accountsPage},     PageRoute{"/account", accountPage},
    PageRoute{"/settings", settingsPage},     PageRoute{"/statistics", statisticsPage},
    PageRoute{"/audit", auditPage},
};

// Handlers listed here run after the session and CSRF checks in serveAuthenticated, so they do not
// repeat them.
constexpr std::array kActions{
    ActionRoute{"/payouts/decide", decidePayout},
    ActionRoute{"/account/ban", banAccount},
    ActionRoute{"/account/correct", correctCoins},
    ActionRoute{"/settings", setSetting},
};

constexpr const char* kHtml = "text/html; charset=utf-8";

// Inline scripts and style elements are blocked by this policy, so page content has to rely on the
// console's own script and style sheet.
constexpr std::string_view kContentSecurityPolicy =
    "default-src 'none'; style-src 'self'; script-src 'self'; img-src 'self'; "
    "form-action 'self'; frame-ancestors 'none'; base-uri 'none'";

void addSecurityHeaders(HttpResponse& response) {
  response.setHeader("Content-Security-Policy", std::string(kContentSecurityPolicy));
  response.setHeader("X-Content-Type-Options", "nosniff");
  response.setHeader("X-Frame-Options", "DENY");
  response.setHeader("Referrer-Policy", "no-referrer");
  response.setHeader("Cache-Control", "no-store");
}

bool overTls(const HttpRequest& request) {
  return request.header("X-Forwarded-Proto") == "https";
}

// Without a lifetime the cookie lasts until the browser drops its session; "0" deletes it at once.
// A browser tells cookies apart by name and path, so a deletion must give the same path that set
// the cookie.
std::string cookie(std::string_view name, std::string_view value, std::string_view path,
                   const HttpRequest& request, std::string_view lifetime = "") {
  std::string text = std::string(name) + "=" + std::string(value) + "; Path=" + std::string(path) +
                     "; HttpOnly; SameSite=Strict";
  // Browsers generally reject a Secure cookie that arrives over plain HTTP, so setting it there
  // would make logging in impossible.
  if (overTls(request)) {
    text += "; Secure";
  }
  if (!lifetime.empty()) {
    text += "; Max-Age=" + std::string(lifetime);
  }
  return text;
}

// Post, redirect, get: the browser asks for `location` next.
void redirect(HttpResponse& response, const std::string& location) {
  // 303 makes the browser fetch the location with GET, so reloading the page it lands on does not
  // post the form again.
  response.status = 303;
  response.setHeader("Location", location);
  response.setContent("see " + location + "\n", "text/plain; charset=utf-8");
}

// Shows a refusal without operator, token or notice. A notice waiting in the session is not taken
// here and stays for the next page that renderFor draws.
void plainPage(HttpResponse& response, int status, std::string_view title,
               std::string_view message) {
  response.status = status;
  response.setContent(renderPage({title, "", "", "", {}},
                                 R"(<p class="error">)" + std::string(message) +
                                     R"(</p><p><a href="/payouts">Back to the console</a></p>)"),
                      kHtml);
}

}  // namespace

// Walks the pairs of a header such as "a=1; b=2" from left to right and returns the first match,
// so asking for b skips the space and gives "2". The value is returned as sent, without decoding.
std::string cookieValue(std::string_view header, std::string_view name) {
  std::size_t position = 0;
  while (position < header.size()) {
    // The last pair has no semicolon after it; find then returns npos, which min cuts to the
    // header's length.
    const std::size_t end = std::min(header.find(';', position), header.size());
    std::string_view pair = header.substr(position, end - position);
    while (!pair.empty() && pair.front() == ' ') {
      pair.remove_prefix(1);
    }
    // The size test keeps the index in the next line in range, and the "=" stops a name from
    // matching a longer one that begins with it.
    if (pair.size() > name.size() && pair.substr(0, name.size()) == name &&
        pair[name.size()] == '=') {
      return std::string(pair.substr(name.size() + 1));
    }
    position = end + 1;
  }
  return {};
}

// The store and the clock are kept by reference and must outlive the console.
WebConsole::WebConsole(GameStore& store, const Clock& clock, ConsoleOptions options)
    : store_(store), clock_(clock), sessions_(clock, options.sessionTimeout), throttle_(clock) {}

void WebConsole::handle(const HttpRequest& request, HttpResponse& response) {
  if (request.path == "/favicon.ico") {
    response.status = 404;
    response.setContent("", "text/plain");
  } else if (request.path == "/static/console.css" || request.path == "/static/console.js") {
    // These two files are answered before any session lookup, so they load for a browser that is
    // not logged in.
    const bool css = request.path.ends_with(".css");
    response.setContent(std::string(css ? consoleStyleSheet() : consoleScript()),
                        css ? "text/css; charset=utf-8" : "text/javascript; charset=utf-8");
  } else if (request.path == "/login") {
    if (request.method == "POST") {
      logIn(request, response);
    } else if (liveSession(request)) {
      redirect(response, "/payouts");
    } else {
      loginForm(request, 200, "", response);
    }
  } else if (const auto session = liveSession(request)) {
    serveAuthenticated(request, *session, response);
  } else {
    // Anonymous, or a session that has ended: nothing runs, the browser goes to the login page.
    redirect(response, "/login");
    // Only a browser that sent a session cookie is told to delete it; a first visit gets the plain
    // redirect.
    if (!cookieValue(request.header("Cookie"), kSessionCookie).empty()) {
      response.setHeader("Set-Cookie", cookie(kSessionCookie, "", "/", request, "0"));
    }
  }
  // Placed after the branches so that static files, redirects and refusals get the headers as well
  // as pages.
  addSecurityHeaders(response);
}

// Finds the session named by the cookie, or nullopt if there is none, it has ended, or its
// operator no longer exists. handle asks once per request on the paths that need it and passes the
// result on.
std::optional<ConsoleSession> WebConsole::liveSession(const HttpRequest& request) {
  const std::string id = cookieValue(request.header("Cookie"), kSessionCookie);
  if (id.empty()) {
    return std::nullopt;
  }
  auto session = sessions_.use(id);
  // An operator removed on the command line is logged out at their next request.
  if (session && !store_.operators().exists(session->operatorName)) {
    sessions_.end(id);
    return std::nullopt;
  }
  return session;
}

// Puts the same token in the form and in a cookie; logIn later compares the two, so no state is
// kept here for someone who is not logged in.
void WebConsole::loginForm(const HttpRequest& request, int status, std::string_view error,
                           HttpResponse& response) {
  // A login cookie the browser already holds stays valid, so a second tab, or a request that a
  // browser makes on its own (an icon) and that lands here, does not void the form it shows.
  std::string token = cookieValue(request.header("Cookie"), kLoginCookie);
  // The cookie comes from the browser and may be missing or malformed; such a value is replaced,
  // not echoed into the form.
  if (!isToken(token)) {
    token = randomToken();
  }
  response.status = status;
  response.setContent(renderLoginPage(token, error), kHtml);
  response.setHeader("Set-Cookie", cookie(kLoginCookie, token, "/login", request, "3600"));
}

// The checks run in a fixed order: form token, throttle, then password. Each failure shows the
// form again with its own status, and a session starts only after all three.
void WebConsole::logIn(const HttpRequest& request, HttpResponse& response) {
  const FormFields fields(request);
  const std::string token = fields.text("login_token").value_or("");
  if (!sameToken(token, cookieValue(request.header("Cookie"), kLoginCookie))) {
    loginForm(request, 403, "The login form had expired. Please log in again.", response);
    return;
  }
  const std::string name = fields.text("name", OperatorStore::kMaxNameLength).value_or("");
  const std::string password =
      fields.text("password", OperatorStore::kMaxPasswordLength).value_or("");
  // Asked before the password is verified, so during the wait even the right password is turned
  // away. A refused try is not recorded as another failure.
  if (!throttle_.allows(request.remoteAddress, name)) {
    loginForm(request, 429, "Too many failed logins. Wait five minutes, then try again.",
              response);
    return;
  }
  if (!store_.operators().verify(name, password)) {
    throttle_.recordFailure(request.remoteAddress, name);
    loginForm(request, 401, "Wrong operator name or password.", response);
    return;
  }
  const ConsoleSession session = sessions_.start(name);
  redirect(response, "/payouts");
  response.setHeader("Set-Cookie", cookie(kSessionCookie, session.id, "/", request));
  response.setHeader("Set-Cookie", cookie(kLoginCookie, "", "/login", request, "0"));
}

// Reading and changing are split by method: page handlers run for GET and HEAD, action handlers
// for POST, and other methods get 405.
void WebConsole::serveAuthenticated(const HttpRequest& request, const ConsoleSession& session,
                                    HttpResponse& response) {
  const FormFields fields(request);
  PageContext context{store_, clock_, session, fields};
  if (request.method == "GET" || request.method == "HEAD") {
    if (request.path == "/") {
      redirect(response, "/payouts");
      return;
    }
    for (const PageRoute& route : kPages) {
      if (route.path == request.path) {
        renderFor(session, route.handler(context), response);
        return;
      }
    }
    renderFor(session, {"Not found", "", R"(<p class="error">There is no such page.</p>)", 404},
              response);
    return;
  }
  if (request.method != "POST") {
    plainPage(response, 405, "Not allowed", "The console takes GET and POST only.");
    return;
  }
  // Stands before logout and the action table, so another site's form can neither change data nor
  // log the operator out.
  if (!sameToken(fields.text("csrf").value_or(""), session.csrfToken)) {
    plainPage(response, 403, "Refused",
              "This form did not come from your current console session, so nothing was "
              "changed. Reload the page and try again.");
    return;
  }
  if (request.path == "/logout") {
    sessions_.end(session.id);
    redirect(response, "/login");
    response.setHeader("Set-Cookie", cookie(kSessionCookie, "", "/", request, "0"));
    return;
  }
  for (const ActionRoute& route : kActions) {
    if (route.path == request.path) {
      ActionOutcome outcome = route.handler(context);
      // The redirect carries no message, so the notice waits in the session. It is stored before
      // the response goes out, ready for the request that follows.
      sessions_.setNotice(session.id, std::move(outcome.notice));
      redirect(response, outcome.location);
      return;
    }
  }
  plainPage(response, 404, "Not found", "There is no such action.");
}

// Taking the notice removes it from the session, so it is shown once and a reload comes without
// it.
void WebConsole::renderFor(const ConsoleSession& session, const Page& page,
                           HttpResponse& response) {
  response.status = page.status;
  const Notice notice = sessions_.takeNotice(session.id);
  response.setContent(renderPage({page.title, page.section, session.operatorName,
                                  session.csrfToken, notice},
                                 page.content),
                      kHtml);
}

}  // namespace pillowick::server::console
