// The event-driven HTTP/1.1 front of the server: a few I/O threads hold any number of connections,
// and each complete request is handed to a bounded pool of workers that runs the endpoints and
// sends the answer.
//
// It reads requests one after the other from a connection (pipelined requests are answered in
// their order), answers a request that arrived before its client half-closed, cuts a request that
// does not arrive whole within its deadline, refuses headers past their caps (431), bodies past
// theirs (413) and connections past the per-address cap. stop() stops accepting, closes idle
// connections, lets begun requests finish and be answered within the grace period, then closes
// every socket; serve() returns once that is done.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "server/HttpMessage.h"
#include "server/ServerLimits.h"

namespace pillowick::server {

// Counts what the front sees, for the operator; every call comes from an I/O thread.
class FrontObserver {
 public:
  virtual ~FrontObserver() = default;
  virtual void connectionOpened() = 0;
  virtual void connectionClosed() = 0;
  // A request refused by the front itself (431, 413, 400, a connection over its cap as 0).
  virtual void refusedByFront(int status) = 0;
};

class HttpFront {
 public:
  // Runs on a worker thread; fills the answer.
  using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;

  HttpFront(ServerLimits limits, Handler handler, FrontObserver* observer = nullptr);
  ~HttpFront();
  HttpFront(const HttpFront&) = delete;
  HttpFront& operator=(const HttpFront&) = delete;

  [[nodiscard]] std::optional<int> bind(const std::string& host, int port);
  bool serve();
  void stop();
  [[nodiscard]] bool isServing() const;
  [[nodiscard]] std::size_t openConnections() const;

  // The inside of the front; only HttpFront.cpp knows it.
  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace pillowick::server
