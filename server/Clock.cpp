/*
 * Reads the system clock, rounded down to the whole second.
 */
#include "server/Clock.h"

namespace pillowick::server {

std::chrono::sys_seconds SystemClock::now() const {
  return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

}  // namespace pillowick::server
