#include "server/SettingsStore.h"

#include <map>
#include <string>

#include "server/SqliteTransaction.h"

namespace pillowick::server {

SettingsStore::SettingsStore(ConnectionPool& pool) : pool_(pool) {}

RemoteSettings SettingsStore::read() {
  std::map<std::string, std::string, std::less<>> stored;
  auto connection = pool_.lease();
  auto statement = connection->prepare("SELECT name, value FROM settings");
  while (statement.step()) {
    stored.emplace(statement.text(0), statement.text(1));
  }
  return RemoteSettings(stored);
}

void SettingsStore::write(std::string_view name, std::string_view canonicalValue) {
  auto connection = pool_.lease();
  SqliteTransaction transaction(connection);
  connection
      ->prepare(
          "INSERT INTO settings (name, value) VALUES (?1, ?2) "
          "ON CONFLICT (name) DO UPDATE SET value = excluded.value")
      .bind(1, name)
      .bind(2, canonicalValue)
      .run();
  transaction.commit();
}

}  // namespace pillowick::server
