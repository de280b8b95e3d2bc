// The limits per source that keep a flood from costing honest players: failed identity checks and
// registrations per client address (each costs a slow password hash), and ad reports per user id
// and per address (each is a synced row). A request over a limit is answered 429 with Retry-After
// before it costs anything.
#pragma once

#include "server/TokenBucket.h"

namespace pillowick::server {

struct AbuseLimits {
  TokenRate failedAuthPerAddress{30, 1};
  TokenRate registrationsPerAddress{30, 0.5};
  TokenRate adReportsPerUser{30, 0.2};
  TokenRate adReportsPerAddress{300, 10};
};

class AbuseGuard {
 public:
  explicit AbuseGuard(const AbuseLimits& limits);

  TokenBucket& failedAuth() { return failedAuth_; }
  TokenBucket& registrations() { return registrations_; }
  TokenBucket& adReportsByUser() { return adReportsByUser_; }
  TokenBucket& adReportsByAddress() { return adReportsByAddress_; }

 private:
  TokenBucket failedAuth_;
  TokenBucket registrations_;
  TokenBucket adReportsByUser_;
  TokenBucket adReportsByAddress_;
};

}  // namespace pillowick::server
