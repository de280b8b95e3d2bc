/*
 * Runs the console's HTTP listener and reads the address it should listen on. ConsoleServer owns
 * an HttpFront and forwards bind, serve, stop and isServing to it; the front calls back for each
 * request, and answer() hands that on to the WebConsole. Exceptions derived from std::exception
 * end there as a logged 503. parseConsoleAddress stands apart from the server: it only turns text
 * into a host and port, which a caller can then pass to bind.
 */
#include "server/console/ConsoleServer.h"

#include <charconv>
#include <exception>
#include <iostream>

namespace pillowick::server::console {

namespace {

// A handful of operators: a few workers are plenty, and a browser keeps few connections.
ServerLimits consoleLimits() {
  ServerLimits limits;
  limits.readTimeout = std::chrono::milliseconds(10000);
  limits.writeTimeout = std::chrono::milliseconds(10000);
  limits.keepAliveTimeout = std::chrono::seconds(30);
  limits.workerThreads = 8;
  limits.maxWaitingConnections = 256;
  limits.maxConnectionsPerAddress = 64;
  return limits;
}

void answer(WebConsole& console, const HttpRequest& request, HttpResponse& response) {
  try {
    console.handle(request, response);
  } catch (const std::exception& failure) {
    std::cerr << "pillowick-server: console " << request.path << " failed: " << failure.what()
              << '\n';
    // Starts again from an empty response, because handle() may have set headers or part of a body
    // before it threw. The failure text goes to the log alone, not to the browser.
    response = HttpResponse{};
    response.status = 503;
    response.setContent("The console cannot reach its store just now; try again.\n",
                        "text/plain; charset=utf-8");
  }
}

std::optional<int> parsePort(std::string_view text) {
  int port = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  // The end check rejects trailing text such as "80x", and from_chars itself reports empty or
  // overflowing input. Port 0 passes, since bind takes it as a request to pick one.
  if (error != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535) {
    return std::nullopt;
  }
  return port;
}

}  // namespace

std::optional<ConsoleAddress> parseConsoleAddress(std::string_view text) {
  // Splits at the last colon, so "[::1]:8080" gives "[::1]" and "8080". A bare "::1" splits into
  // ":" and "1" and is refused below for the colon left in its host.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) {
    const auto port = parsePort(text);
    return port ? std::optional<ConsoleAddress>({"127.0.0.1", *port}) : std::nullopt;
  }
  std::string host(text.substr(0, colon));
  const auto port = parsePort(text.substr(colon + 1));
  if (!port) {
    return std::nullopt;
  }
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  } else if (host.find(':') != std::string::npos) {
    return std::nullopt;  // a bare IPv6 address needs its brackets
  }
  return ConsoleAddress{host.empty() ? "127.0.0.1" : host, *port};
}

// The handler keeps a reference to `console`, which must therefore outlive this server.
ConsoleServer::ConsoleServer(WebConsole& console)
    : front_(std::make_unique<HttpFront>(
          consoleLimits(), [&console](const HttpRequest& request, HttpResponse& response) {
            answer(console, request, response);
          })) {}

ConsoleServer::~ConsoleServer() { stop(); }

std::optional<int> ConsoleServer::bind(const std::string& host, int port) {
  return front_->bind(host, port);
}

bool ConsoleServer::serve() { return front_->serve(); }

void ConsoleServer::stop() { front_->stop(); }

bool ConsoleServer::isServing() const { return front_->isServing(); }

}  // namespace pillowick::server::console
