/*
 * Finds a request's path in the route table, checks its method and runs the route's handler,
 * turning whatever the handler throws into a 503. Handling and labelling only read the table and
 * take no lock, so routes must not be added while requests are being handled.
 */
#include "server/Router.h"

#include <exception>
#include <iostream>

#include "server/Overloaded.h"

namespace pillowick::server {

namespace {

const char* statusText(int status) {
  switch (status) {
    case 400: return "bad request";
    case 404: return "not found";
    case 405: return "method not allowed";
    case 408: return "request timeout";
    case 413: return "payload too large";
    case 414: return "uri too long";
    case 416: return "range not satisfiable";
    case 429: return "too many requests";
    case 431: return "request header fields too large";
    case 503: return "service unavailable";
    default: return "request refused";
  }
}

}  // namespace

void answerStatus(HttpResponse& response, int status) {
  response.status = status;
  response.setContent(std::string(statusText(status)) + "\n", "text/plain");
}

void answerTooManyRequests(HttpResponse& response, std::chrono::seconds retryAfter) {
  answerStatus(response, 429);
  response.setHeader("Retry-After", std::to_string(retryAfter.count()));
}

void Router::add(std::string_view path, std::string method, EndpointHandler handler) {
  // A path holds one route: adding it again replaces both the method and the handler, so GET and
  // POST cannot share a path.
  routes_.insert_or_assign(std::string(path), Route{std::move(method), std::move(handler)});
}

void Router::handle(const HttpRequest& request, HttpResponse& response) const {
  const auto found = routes_.find(request.path);
  // OPTIONS gets 404 even on a known path, before the method check could answer 405 with Allow.
  if (found == routes_.end() || request.method == "OPTIONS") {
    answerStatus(response, 404);
    return;
  }
  const Route& route = found->second;
  // HEAD runs the GET handler unchanged; no body is removed here.
  const bool sameMethod =
      request.method == route.method || (request.method == "HEAD" && route.method == "GET");
  if (!sameMethod) {
    answerStatus(response, 405);
    response.setHeader("Allow", route.method);
    return;
  }
  try {
    route.handler(request, response);
  } catch (const Overloaded&) {
    // The handler may have set headers or a body before it threw; starting afresh keeps them out
    // of the 503.
    response = HttpResponse{};
    answerStatus(response, 503);
  } catch (const std::exception& failure) {
    std::cerr << "pillowick-server: " << request.path << " failed: " << failure.what() << '\n';
    response = HttpResponse{};
    answerStatus(response, 503);
  } catch (...) {
    std::cerr << "pillowick-server: " << request.path << " failed\n";
    response = HttpResponse{};
    answerStatus(response, 503);
  }
}

std::string Router::label(const std::string& path) const {
  return routes_.count(path) > 0 ? path : "other";
}

}  // namespace pillowick::server
