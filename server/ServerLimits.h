// The limits that keep bad or slow clients from hurting good ones, with the values the server
// runs with.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "server/AbuseGuard.h"

namespace pillowick::server {

struct ServerLimits {
  // The whole request, from its first byte to its last, must arrive within this; a client that
  // trickles bytes is cut off at the deadline however often it sends one.
  std::chrono::milliseconds readTimeout{5000};
  std::chrono::milliseconds writeTimeout{5000};
  // How long a kept-alive connection may idle between requests. An idle connection costs a few
  // kilobytes and no thread, so games may keep theirs between plays.
  std::chrono::seconds keepAliveTimeout{60};
  std::size_t keepAliveMaxRequests = 1000;
  std::size_t maxBodyBytes = 64 * 1024;
  // URL-encoded forms are the game's requests: far smaller than any other body.
  std::size_t maxFormBytes = 8 * 1024;
  // The request line and every header line together, and the number of header lines: past
  // either the request is answered 431 and the connection closed.
  std::size_t maxHeaderBytes = 16 * 1024;
  std::size_t maxHeaderCount = 100;
  std::size_t maxTargetBytes = 8 * 1024;
  // Open connections from one client address; more are closed as they come.
  std::size_t maxConnectionsPerAddress = 1000;
  // Addresses of balancers in front of the server. A request from one of them is taken to come
  // from the last address of its X-Forwarded-For header (the one the balancer added), for every
  // limit per client address; from anyone else the header is ignored, so a client cannot choose
  // its own address. The connection cap stays on the connection's own address.
  std::vector<std::string> trustedProxies;
  // Threads that move bytes; they never wait on the store.
  std::size_t ioThreads = 4;
  // Threads that run the endpoints against the store, and the requests that may wait for one;
  // past that a request is answered 503 at once.
  std::size_t workerThreads = 64;
  std::size_t maxWaitingConnections = 4096;
  // After a stop: how long requests already begun have to finish before every socket is closed.
  std::chrono::milliseconds shutdownGrace{5000};
  AbuseLimits abuse;
};

}  // namespace pillowick::server
