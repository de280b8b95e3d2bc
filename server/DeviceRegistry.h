// Who a device is: registration with its device password, and the password check of every
// authenticated request.
//
// A device registers once; registering again with the same password is harmless, with another one
// it is refused, so nobody takes over an account by registering its device id. The password check
// runs in constant time, and an unknown device costs as much as a wrong password, so an answer
// never tells which of the two was wrong.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/Clock.h"
#include "server/ConnectionPool.h"
#include "server/CredentialCache.h"
#include "server/PasswordHasher.h"
#include "server/UserIdGenerator.h"

namespace pillowick::server {

enum class Registration { Created, AlreadyRegistered, Refused };

class DeviceRegistry {
 public:
  // The balance a new account starts with, the same the game shows before it registers.
  static constexpr std::int64_t kStartBalance = 500;

  DeviceRegistry(ConnectionPool& pool, const PasswordHasher& hasher, const Clock& clock);

  [[nodiscard]] Registration registerDevice(std::string_view deviceId, std::string_view password);
  // The account id when the device is known and the password is its own.
  [[nodiscard]] std::optional<std::int64_t> authenticate(std::string_view deviceId,
                                                         std::string_view password);

 private:
  struct Credentials {
    std::int64_t accountId = 0;
    std::string passwordHash;
  };

  [[nodiscard]] std::optional<Credentials> lookup(StoreConnection& connection,
                                                  std::string_view deviceId);
  [[nodiscard]] bool passwordMatches(std::string_view deviceId, const Credentials& credentials,
                                     std::string_view password);
  [[nodiscard]] std::string unusedUserId(StoreConnection& connection);

  ConnectionPool& pool_;
  const PasswordHasher& hasher_;
  const Clock& clock_;
  CredentialCache verified_;
  UserIdGenerator userIds_;
};

}  // namespace pillowick::server
