// The remote settings in the store, read afresh for every answer so that a change made with the
// admin command reaches the games at their next request, without a restart.
#pragma once

#include <string_view>

#include "server/Clock.h"
#include "server/ConnectionPool.h"
#include "server/RemoteSettings.h"

namespace pillowick::server {

class SettingsStore {
 public:
  SettingsStore(ConnectionPool& pool, const Clock& clock);

  [[nodiscard]] RemoteSettings read();
  // Stores a value already checked by RemoteSettings::check, and writes the change to the audit
  // log as `operatorName`'s.
  void write(std::string_view name, std::string_view canonicalValue,
             std::string_view operatorName);

 private:
  ConnectionPool& pool_;
  const Clock& clock_;
};

}  // namespace pillowick::server
