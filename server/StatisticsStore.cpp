#include "server/StatisticsStore.h"

#include "server/DateTimeText.h"
#include "server/SqliteTransaction.h"

namespace pillowick::server {

StatisticsStore::StatisticsStore(ConnectionPool& pool, const Clock& clock)
    : pool_(pool), clock_(clock) {}

Refusal StatisticsStore::recordAd(std::string_view userId, std::int64_t adType,
                                  std::int64_t coins) {
  auto connection = pool_.lease();
  // In line with the other writers: a write outside the line would only get the lock when SQLite's
  // busy retries happen to find it free, and under load it waits far longer than they do.
  SqliteTransaction transaction(connection);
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
  SqliteTransaction transaction(connection);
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

}  // namespace pillowick::server
