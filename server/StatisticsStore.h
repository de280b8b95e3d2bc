// The operator's statistics: ad reports and play-time reports. Recorded, never read back by the
// game, and never a change to any balance.
#pragma once

#include <cstdint>
#include <string_view>

#include "server/Clock.h"
#include "server/ConnectionPool.h"
#include "server/Refusal.h"

namespace pillowick::server {

class StatisticsStore {
 public:
  StatisticsStore(ConnectionPool& pool, const Clock& clock);

  // The ad report names its player by user id alone; an id no account has is refused.
  [[nodiscard]] Refusal recordAd(std::string_view userId, std::int64_t adType, std::int64_t coins);
  void recordPlaytime(std::int64_t accountId, std::int64_t seconds);

 private:
  ConnectionPool& pool_;
  const Clock& clock_;
};

}  // namespace pillowick::server
