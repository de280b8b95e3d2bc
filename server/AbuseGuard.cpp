/*
 * Builds a separate token bucket for each limit, so using up one leaves the others untouched.
 */
#include "server/AbuseGuard.h"

namespace pillowick::server {

AbuseGuard::AbuseGuard(const AbuseLimits& limits)
    : failedAuth_(limits.failedAuthPerAddress),
      registrations_(limits.registrationsPerAddress),
      adReportsByUser_(limits.adReportsPerUser),
      adReportsByAddress_(limits.adReportsPerAddress) {}

}  // namespace pillowick::server
