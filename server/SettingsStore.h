// The remote settings in the store, read afresh for every answer so that a change made with the
// admin command reaches the games at their next request, without a restart.
#pragma once

#include <string_view>

#include "server/ConnectionPool.h"
#include "server/RemoteSettings.h"

namespace pillowick::server {

class SettingsStore {
 public:
  explicit SettingsStore(ConnectionPool& pool);

  [[nodiscard]] RemoteSettings read();
  // Stores a value already checked by RemoteSettings::check.
  void write(std::string_view name, std::string_view canonicalValue);

 private:
  ConnectionPool& pool_;
};

}  // namespace pillowick::server
