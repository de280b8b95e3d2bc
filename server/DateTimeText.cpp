/*
 * Converts time points to UTC text and to and from Unix seconds; 0 stands for 1970-01-01 00:00:00,
 * and negative values for earlier times.
 */
#include "server/DateTimeText.h"

#include <date/date.h>

namespace pillowick::server {

std::string formatDateTime(std::chrono::sys_seconds time) {
  return date::format("%Y-%m-%d %H:%M:%S", time);
}

std::chrono::sys_seconds fromUnixSeconds(std::int64_t seconds) {
  return std::chrono::sys_seconds{std::chrono::seconds{seconds}};
}

std::int64_t unixSeconds(std::chrono::sys_seconds time) { return time.time_since_epoch().count(); }

}  // namespace pillowick::server
