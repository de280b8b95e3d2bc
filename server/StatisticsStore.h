// The operator's statistics: ad reports and play-time reports, recorded, never read back by the
// game, and never a change to any balance; and the figures the console charts from them.
//
// Days are UTC days. A device counts as active on a day when it reported play time or an ad, or its
// coins changed, that day.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>
#include <string_view>

#include "server/Clock.h"
#include "server/ConnectionPool.h"
#include "server/Refusal.h"

namespace pillowick::server {

struct DailyFigures {
  std::chrono::sys_days day{};
  std::int64_t activeDevices = 0;
  std::int64_t rewardedAdViews = 0;
  std::int64_t playSeconds = 0;
  std::int64_t payoutsRequested = 0;
  std::int64_t payoutsApproved = 0;
};

// What one key (a game id, an ad kind) was paid over a period, as the ad reports tell it.
struct CoinsPaid {
  std::int64_t key = 0;
  std::int64_t coins = 0;
};

struct PeriodFigures {
  // One entry for every day of the period, in order, days without reports included.
  std::vector<DailyFigures> days;
  // By game id (the ad type's last digit), then by ad kind (10 interstitial, 20 rewarded video,
  // 0 before any ad), each ascending.
  std::vector<CoinsPaid> coinsPerGame;
  std::vector<CoinsPaid> coinsPerAdType;
};

class StatisticsStore {
 public:
  StatisticsStore(ConnectionPool& pool, const Clock& clock);

  // The ad report names its player by user id alone; an id no account has is refused.
  [[nodiscard]] Refusal recordAd(std::string_view userId, std::int64_t adType, std::int64_t coins);
  void recordPlaytime(std::int64_t accountId, std::int64_t seconds);

  // From the first to the last day, both included; `last` before `first` is an empty period.
  [[nodiscard]] PeriodFigures period(std::chrono::sys_days first, std::chrono::sys_days last);

 private:
  ConnectionPool& pool_;
  const Clock& clock_;
};

}  // namespace pillowick::server
