#include "server/SettingsStore.h"

#include <map>
#include <string>

#include "server/AuditLog.h"
#include "server/StoreTransaction.h"

namespace pillowick::server {

SettingsStore::SettingsStore(ConnectionPool& pool, const Clock& clock)
    : pool_(pool), clock_(clock) {}

RemoteSettings SettingsStore::read() {
  std::map<std::string, std::string, std::less<>> stored;
  auto connection = pool_.lease();
  auto statement = connection->prepare("SELECT name, value FROM settings");
  while (statement.step()) {
    stored.emplace(statement.text(0), statement.text(1));
  }
  return RemoteSettings(stored);
}

void SettingsStore::write(std::string_view name, std::string_view canonicalValue,
                          std::string_view operatorName) {
  auto connection = pool_.lease();
  StoreTransaction transaction(connection);
  std::map<std::string, std::string, std::less<>> stored;
  auto current = connection->prepare("SELECT name, value FROM settings WHERE name = ?1");
  current.bind(1, name);
  if (current.step()) {
    stored.emplace(current.text(0), current.text(1));
  }
  const std::string before = RemoteSettings(stored).text(name);
  connection
      ->prepare(
          "INSERT INTO settings (name, value) VALUES (?1, ?2) "
          "ON CONFLICT (name) DO UPDATE SET value = excluded.value")
      .bind(1, name)
      .bind(2, canonicalValue)
      .run();
  AuditLog::append(*connection, {std::string(operatorName), "set", std::string(name), before,
                                 std::string(canonicalValue), clock_.now()});
  transaction.commit();
}

}  // namespace pillowick::server
