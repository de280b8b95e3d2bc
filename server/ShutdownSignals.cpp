#include "server/ShutdownSignals.h"

#include <pthread.h>

#include <ctime>

namespace pillowick::server {

ShutdownSignals::ShutdownSignals() {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGTERM);
  sigaddset(&signals_, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
  // A client that hangs up mid-answer must not end the process.
  signal(SIGPIPE, SIG_IGN);
}

ShutdownSignals::~ShutdownSignals() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

std::optional<int> ShutdownSignals::wait(std::chrono::milliseconds timeout) const {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
  timespec limit{};
  limit.tv_sec = static_cast<time_t>(seconds.count());
  limit.tv_nsec = static_cast<long>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(timeout - seconds).count());
  const int received = sigtimedwait(&signals_, nullptr, &limit);
  if (received < 0) {
    return std::nullopt;  // timed out, or interrupted by another signal
  }
  return received;
}

}  // namespace pillowick::server
