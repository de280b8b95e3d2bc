// The operators of the web console: a name and a password hashed as device passwords are.
//
// The password is checked in constant time, and an unknown name costs as much time as a wrong
// password and gets the same answer, so a login never tells which of the two was wrong. Adding
// and removing operators is done on the command line only, and written to the audit log.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/Clock.h"
#include "server/ConnectionPool.h"
#include "server/PasswordHasher.h"

namespace pillowick::server {

struct OperatorView {
  std::string name;
  std::chrono::sys_seconds createdAt{};
};

enum class OperatorChange { Done, InvalidName, PasswordTooShort, AlreadyExists, Unknown };

class OperatorStore {
 public:
  // Names are what an operator types at the login: letters, digits, '.', '_' and '-'.
  static constexpr std::size_t kMaxNameLength = 64;
  static constexpr std::size_t kMinPasswordLength = 8;
  static constexpr std::size_t kMaxPasswordLength = 256;

  OperatorStore(ConnectionPool& pool, const PasswordHasher& hasher, const Clock& clock);

  [[nodiscard]] static bool isValidName(std::string_view name);

  [[nodiscard]] OperatorChange add(std::string_view name, std::string_view password);
  [[nodiscard]] OperatorChange remove(std::string_view name);
  [[nodiscard]] std::vector<OperatorView> list();
  // True when the operator exists and the password is theirs.
  [[nodiscard]] bool verify(std::string_view name, std::string_view password);
  [[nodiscard]] bool exists(std::string_view name);

 private:
  ConnectionPool& pool_;
  const PasswordHasher& hasher_;
  const Clock& clock_;
};

}  // namespace pillowick::server
