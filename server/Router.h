// The table of paths the server answers: one method a path, 405 (with Allow) for the other methods
// on a known path, 404 for every other path, and 503 without details when a handler fails.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "server/AbuseGuard.h"
#include "server/HttpMessage.h"

namespace pillowick::server {

using EndpointHandler = std::function<void(const HttpRequest&, HttpResponse&)>;

class Router {
 public:
  // `guard` holds the limits per source that the routes apply.
  explicit Router(AbuseGuard& guard) : guard_(guard) {}

  [[nodiscard]] AbuseGuard& guard() { return guard_; }
  // `method` is "GET" or "POST"; a GET route also answers HEAD.
  void add(std::string_view path, std::string method, EndpointHandler handler);
  // Fills `response` for `request`; never throws.
  void handle(const HttpRequest& request, HttpResponse& response) const;
  // The route's path for a known path, "other" else: a label that stays bounded whatever is asked.
  [[nodiscard]] std::string label(const std::string& path) const;

 private:
  struct Route {
    std::string method;
    EndpointHandler handler;
  };
  AbuseGuard& guard_;
  std::map<std::string, Route, std::less<>> routes_;
};

// The short text of a refusal that is not an endpoint's own answer (404, 413, ...).
void answerStatus(HttpResponse& response, int status);
// 429 with the seconds to wait in Retry-After.
void answerTooManyRequests(HttpResponse& response, std::chrono::seconds retryAfter);


}  // namespace pillowick::server
