/*
 * Stores audit entries as rows of audit_log and reads them back. Writing uses the caller's
 * connection, so the row belongs to whatever transaction is open there, while reading leases a
 * connection of its own from the pool.
 */
#include "server/AuditLog.h"

#include "server/DateTimeText.h"

namespace pillowick::server {

AuditLog::AuditLog(ConnectionPool& pool) : pool_(pool) {}

void AuditLog::append(StoreConnection& connection, const AuditEntry& entry) {
  connection
      .prepare(
          "INSERT INTO audit_log (operator, action, subject, before, after, done_at) "
          "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
      .bind(1, entry.operatorName)
      .bind(2, entry.action)
      .bind(3, entry.subject)
      .bind(4, entry.before)
      .bind(5, entry.after)
      .bind(6, unixSeconds(entry.doneAt))
      .run();
}

std::vector<AuditEntry> AuditLog::recent(std::size_t limit) {
  auto connection = pool_.lease();
  // done_at holds whole seconds and cannot order two entries of the same second, so the sort goes
  // by id.
  auto statement = connection->prepare(
      "SELECT operator, action, subject, before, after, done_at FROM audit_log "
      "ORDER BY id DESC LIMIT ?1");
  statement.bind(1, static_cast<std::int64_t>(limit));
  std::vector<AuditEntry> entries;
  while (statement.step()) {
    // Columns count from 0 in the order of the SELECT, placeholders from 1.
    entries.push_back(AuditEntry{statement.text(0), statement.text(1), statement.text(2),
                                 statement.text(3), statement.text(4),
                                 fromUnixSeconds(statement.integer(5))});
  }
  return entries;
}

}  // namespace pillowick::server
