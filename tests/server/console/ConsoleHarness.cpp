/*
 * Runs a web console over the game server's own store and clock, on a thread of its own, and
 * drives it with a client that acts as a browser. Each answer goes through `keep`, which takes the
 * cookies and form tokens out of it for the next request to send back. The order of requests
 * therefore matters: a login fetches its form first, and a form can be posted with its CSRF token
 * only after a page that holds it.
 */
#include "ConsoleHarness.h"

#include <gtest/gtest.h>

#include <regex>

namespace pillowick::server::testing {

ConsoleHarness::ConsoleHarness() {
  console_ = std::make_unique<console::WebConsole>(game_.store(), game_.clock(),
                                                   console::ConsoleOptions{kSessionTimeout});
  server_ = std::make_unique<console::ConsoleServer>(*console_);
  // Port 0 lets the system choose a free port, so tests running side by side do not collide.
  const auto port = server_->bind("127.0.0.1", 0);
  if (!port) {
    throw std::runtime_error("cannot bind a console port on 127.0.0.1");
  }
  port_ = *port;
  serving_ = std::thread([this] { server_->serve(); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The thread needs a moment to begin serving; this waits for it, five seconds at most.
  while (!server_->isServing() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

ConsoleHarness::~ConsoleHarness() {
  // Must come before the join, which waits for `serve` to return.
  server_->stop();
  serving_.join();
}

void ConsoleHarness::addOperator(const std::string& name, const std::string& password) {
  ASSERT_EQ(game_.store().operators().add(name, password), OperatorChange::Done);
}

ConsoleBrowser::ConsoleBrowser(int port) : port_(port), http_("127.0.0.1", port) {
  http_.set_connection_timeout(5);
  http_.set_read_timeout(10);
}

// Opens a connection of its own and copies the state as it is now; later changes to either
// browser's cookies do not reach the other.
ConsoleBrowser::ConsoleBrowser(const ConsoleBrowser& other) : ConsoleBrowser(other.port_) {
  cookies_ = other.cookies_;
  csrf_ = other.csrf_;
  loginToken_ = other.loginToken_;
}

ConsoleAnswer ConsoleBrowser::keep(const httplib::Result& result) {
  ConsoleAnswer answer;
  if (!result) {
    ADD_FAILURE() << "the console did not answer";
    return answer;
  }
  answer.status = result->status;
  answer.body = result->body;
  answer.location = result->get_header_value("Location");
  const auto cookies = result->headers.equal_range("Set-Cookie");
  for (auto it = cookies.first; it != cookies.second; ++it) {
    const std::string& text = it->second;
    const auto equals = text.find('=');
    const auto end = text.find(';');
    // For "a=b; HttpOnly" `equals` is 1 and `end` is 3, which leaves "b". Without a semicolon the
    // value runs to the end of the text.
    const std::string value = text.substr(equals + 1, end - equals - 1);
    // An empty value is taken as the server deleting the cookie.
    if (value.empty()) {
      cookies_.erase(text.substr(0, equals));
    } else {
      cookies_[text.substr(0, equals)] = value;
    }
  }
  static const std::regex kCsrf(R"re(name="csrf" value="([0-9a-f]+)")re");
  static const std::regex kLoginToken(R"re(name="login_token" value="([0-9a-f]+)")re");
  std::smatch match;
  // A page without a token leaves the earlier one in place.
  if (std::regex_search(answer.body, match, kCsrf)) {
    csrf_ = match[1];
  }
  if (std::regex_search(answer.body, match, kLoginToken)) {
    loginToken_ = match[1];
  }
  return answer;
}

namespace {

// Joins the cookies as "a=1; b=2"; with none there is no Cookie header at all.
httplib::Headers cookieHeader(const std::map<std::string, std::string>& cookies) {
  std::string text;
  for (const auto& [name, value] : cookies) {
    text += (text.empty() ? "" : "; ") + name + "=" + value;
  }
  return text.empty() ? httplib::Headers{} : httplib::Headers{{"Cookie", text}};
}

}  // namespace

ConsoleAnswer ConsoleBrowser::get(const std::string& path) {
  return keep(http_.Get(path, cookieHeader(cookies_)));
}

ConsoleAnswer ConsoleBrowser::post(const std::string& path, httplib::Params fields,
                                   bool withCsrf) {
  if (withCsrf) {
    fields.emplace("csrf", csrf_);
  }
  return keep(http_.Post(path, cookieHeader(cookies_), fields));
}

ConsoleAnswer ConsoleBrowser::logIn(const std::string& name, const std::string& password) {
  get("/login");
  // No session exists yet, so the form is protected by its own token instead of the CSRF token.
  return post("/login", {{"login_token", loginToken_}, {"name", name}, {"password", password}},
              false);
}

}  // namespace pillowick::server::testing
