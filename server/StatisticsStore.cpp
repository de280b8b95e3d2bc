#include "server/StatisticsStore.h"

#include "server/DateTimeText.h"
#include "server/StoreTransaction.h"

namespace pillowick::server {

StatisticsStore::StatisticsStore(ConnectionPool& pool, const Clock& clock)
    : pool_(pool), clock_(clock) {}

Refusal StatisticsStore::recordAd(std::string_view userId, std::int64_t adType,
                                  std::int64_t coins) {
  auto connection = pool_.lease();
  // In line with the other writers: a write outside the line would only get the lock when SQLite's
  // busy retries happen to find it free, and under load it waits far longer than they do.
  StoreTransaction transaction(connection);
  connection
      ->prepare(
          "INSERT INTO ad_reports (account_id, ad_type, coins, reported_at) "
          "SELECT id, ?2, ?3, ?4 FROM accounts WHERE user_id = ?1")
      .bind(1, userId)
      .bind(2, adType)
      .bind(3, coins)
      .bind(4, unixSeconds(clock_.now()))
      .run();
  if (connection->changedRows() == 0) {
    return Refusal::UnknownUser;
  }
  transaction.commit();
  return Refusal::None;
}

void StatisticsStore::recordPlaytime(std::int64_t accountId, std::int64_t seconds) {
  auto connection = pool_.lease();
  StoreTransaction transaction(connection);
  connection
      ->prepare(
          "INSERT INTO playtime_reports (account_id, play_time, reported_at) "
          "VALUES (?1, ?2, ?3)")
      .bind(1, accountId)
      .bind(2, seconds)
      .bind(3, unixSeconds(clock_.now()))
      .run();
  transaction.commit();
}

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Rows of (day number, value) added into the figure `field` of the matching day.
void addDaily(StoreConnection& connection, std::string_view sql, std::int64_t firstDay,
              std::int64_t lastDay, std::vector<DailyFigures>& days,
              std::int64_t DailyFigures::*field) {
  auto statement = connection.prepare(sql);
  statement.bind(1, firstDay * kSecondsPerDay);
  statement.bind(2, (lastDay + 1) * kSecondsPerDay);
  while (statement.step()) {
    const std::int64_t day = statement.integer(0);
    if (day >= firstDay && day <= lastDay) {
      days[static_cast<std::size_t>(day - firstDay)].*field = statement.integer(1);
    }
  }
}

std::vector<CoinsPaid> coinsBy(StoreConnection& connection, std::string_view keyExpression,
                               std::int64_t firstDay, std::int64_t lastDay) {
  auto statement = connection.prepare(
      "SELECT " + std::string(keyExpression) +
      " AS key, SUM(coins) FROM ad_reports WHERE reported_at >= ?1 AND reported_at < ?2 "
      "GROUP BY key ORDER BY key");
  statement.bind(1, firstDay * kSecondsPerDay);
  statement.bind(2, (lastDay + 1) * kSecondsPerDay);
  std::vector<CoinsPaid> paid;
  while (statement.step()) {
    paid.push_back({statement.integer(0), statement.integer(1)});
  }
  return paid;
}

}  // namespace

PeriodFigures StatisticsStore::period(std::chrono::sys_days first, std::chrono::sys_days last) {
  PeriodFigures figures;
  const std::int64_t firstDay = first.time_since_epoch().count();
  const std::int64_t lastDay = last.time_since_epoch().count();
  if (lastDay < firstDay) {
    return figures;
  }
  for (auto day = first; day <= last; day += std::chrono::days{1}) {
    figures.days.push_back(DailyFigures{day});
  }
  auto connection = pool_.lease();
  addDaily(*connection,
           "SELECT day, COUNT(DISTINCT account_id) FROM ("
           "SELECT account_id, reported_at / 86400 AS day FROM playtime_reports "
           "WHERE reported_at >= ?1 AND reported_at < ?2 UNION ALL "
           "SELECT account_id, reported_at / 86400 FROM ad_reports "
           "WHERE reported_at >= ?1 AND reported_at < ?2 UNION ALL "
           "SELECT account_id, changed_at / 86400 FROM coin_changes "
           "WHERE changed_at >= ?1 AND changed_at < ?2) AS reports GROUP BY day",
           firstDay, lastDay, figures.days, &DailyFigures::activeDevices);
  addDaily(*connection,
           "SELECT reported_at / 86400 AS day, COUNT(*) FROM ad_reports WHERE reported_at >= ?1 "
           "AND reported_at < ?2 AND ad_type / 10 = 2 GROUP BY day",
           firstDay, lastDay, figures.days, &DailyFigures::rewardedAdViews);
  addDaily(*connection,
           "SELECT reported_at / 86400 AS day, SUM(play_time) FROM playtime_reports "
           "WHERE reported_at >= ?1 AND reported_at < ?2 GROUP BY day",
           firstDay, lastDay, figures.days, &DailyFigures::playSeconds);
  addDaily(*connection,
           "SELECT requested_at / 86400 AS day, COUNT(*) FROM payouts WHERE requested_at >= ?1 "
           "AND requested_at < ?2 GROUP BY day",
           firstDay, lastDay, figures.days, &DailyFigures::payoutsRequested);
  addDaily(*connection,
           "SELECT decided_at / 86400 AS day, COUNT(*) FROM payouts WHERE state = 'approved' "
           "AND decided_at >= ?1 AND decided_at < ?2 GROUP BY day",
           firstDay, lastDay, figures.days, &DailyFigures::payoutsApproved);
  figures.coinsPerGame = coinsBy(*connection, "ad_type % 10", firstDay, lastDay);
  figures.coinsPerAdType = coinsBy(*connection, "(ad_type / 10) * 10", firstDay, lastDay);
  return figures;
}

}  // namespace pillowick::server
