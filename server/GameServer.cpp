#include "server/GameServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <exception>
#include <iostream>
#include <thread>

#include "server/AccountEndpoints.h"
#include "server/BoundedTaskQueue.h"
#include "server/PayoutEndpoints.h"
#include "server/ReportEndpoints.h"
#include "server/RewardEndpoints.h"
#include "server/SettingsEndpoints.h"

namespace pillowick::server {

namespace {

template <class Duration>
std::pair<time_t, time_t> secondsAndMicroseconds(Duration duration) {
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
  return {static_cast<time_t>(micros / 1000000), static_cast<time_t>(micros % 1000000)};
}

// The library listens with a backlog of 5: a burst of new connections on a busy machine overflows
// it, and each dropped connection attempt costs its client a one-second retransmission.
constexpr int kListenBacklog = 1024;

void applyLimits(httplib::Server& http, const ServerLimits& limits,
                 std::atomic<int>& listeningSocket) {
  const auto [readSeconds, readMicros] = secondsAndMicroseconds(limits.readTimeout);
  const auto [writeSeconds, writeMicros] = secondsAndMicroseconds(limits.writeTimeout);
  http.set_read_timeout(readSeconds, readMicros);
  http.set_write_timeout(writeSeconds, writeMicros);
  http.set_keep_alive_timeout(static_cast<time_t>(limits.keepAliveTimeout.count()));
  http.set_keep_alive_max_count(limits.keepAliveMaxRequests);
  http.set_payload_max_length(limits.maxBodyBytes);
  http.set_tcp_nodelay(true);
  // Only SO_REUSEADDR: the library's default also sets SO_REUSEPORT, which would let a second
  // server start on a port that is already serving and silently share it.
  // The library binds the last socket it configures here; bind() widens its backlog afterwards.
  http.set_socket_options([&listeningSocket](socket_t socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listeningSocket = socket;
  });
  http.new_task_queue = [workers = limits.workerThreads,
                         waiting = limits.maxWaitingConnections]() -> httplib::TaskQueue* {
    return new BoundedTaskQueue(workers, waiting);
  };
}

const char* statusText(int status) {
  switch (status) {
    case 400: return "bad request";
    case 404: return "not found";
    case 405: return "method not allowed";
    case 408: return "request timeout";
    case 413: return "payload too large";
    case 414: return "uri too long";
    case 416: return "range not satisfiable";
    default: return "request refused";
  }
}

void installFailureAnswers(httplib::Server& http) {
  http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    if (response.body.empty() && response.status != 204) {
      response.set_content(std::string(statusText(response.status)) + "\n", "text/plain");
    }
  });
  // The default would copy the exception's text into a header; say nothing to the client.
  http.set_exception_handler([](const httplib::Request& request, httplib::Response& response,
                                std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& failure) {
      std::cerr << "pillowick-server: " << request.path << " failed: " << failure.what() << '\n';
    } catch (...) {
      std::cerr << "pillowick-server: " << request.path << " failed\n";
    }
    response.status = 503;
    response.set_content("service unavailable\n", "text/plain");
  });
}

}  // namespace

GameServer::GameServer(GameStore& store, const Clock& clock, ServerLimits limits)
    : http_(std::make_unique<httplib::Server>()) {
  applyLimits(*http_, limits, listeningSocket_);
  installFailureAnswers(*http_);
  installAccountEndpoints(*http_, store);
  installRewardEndpoints(*http_, store);
  installPayoutEndpoints(*http_, store);
  installReportEndpoints(*http_, store);
  installSettingsEndpoints(*http_, store, clock);
}

GameServer::~GameServer() { stop(); }

std::optional<int> GameServer::bind(const std::string& host, int port) {
  std::optional<int> bound;
  if (port == 0) {
    const int picked = http_->bind_to_any_port(host);
    bound = picked > 0 ? std::optional<int>(picked) : std::nullopt;
  } else {
    bound = http_->bind_to_port(host, port) ? std::optional<int>(port) : std::nullopt;
  }
  if (bound && listeningSocket_ >= 0) {
    // Listening again on a listening socket only changes its backlog.
    ::listen(listeningSocket_, kListenBacklog);
  }
  return bound;
}

bool GameServer::serve() {
  inServe_ = true;
  const bool served = stopRequested_ || http_->listen_after_bind();
  inServe_ = false;
  return served;
}

void GameServer::stop() {
  stopRequested_ = true;
  // The library ignores a stop until its accept loop runs; wait for that if serve() has begun.
  while (inServe_ && !http_->is_running()) {
    std::this_thread::yield();
  }
  http_->stop();
}

bool GameServer::isServing() const { return http_->is_running(); }

}  // namespace pillowick::server
