/*
 * Keeps console operators in the operators table and checks their logins against it. A change and
 * its audit entry are written through one connection inside one StoreTransaction, and commit comes
 * after both, so a refused change returns before either is committed. Password work is left to the
 * hasher and is done while no pooled connection is held.
 */
#include "server/OperatorStore.h"

#include <algorithm>

#include "server/AuditLog.h"
#include "server/DateTimeText.h"
#include "server/StoreTransaction.h"

namespace pillowick::server {

OperatorStore::OperatorStore(ConnectionPool& pool, const PasswordHasher& hasher,
                             const Clock& clock)
    : pool_(pool), hasher_(hasher), clock_(clock) {}

bool OperatorStore::isValidName(std::string_view name) {
  // The ranges are spelled out in ASCII, so the result does not depend on the locale; a space or
  // an accented letter is refused.
  return !name.empty() && name.size() <= kMaxNameLength &&
         std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '_' || c == '-';
         });
}

OperatorChange OperatorStore::add(std::string_view name, std::string_view password) {
  if (!isValidName(name)) {
    return OperatorChange::InvalidName;
  }
  if (password.size() < kMinPasswordLength || password.size() > kMaxPasswordLength) {
    return OperatorChange::PasswordTooShort;
  }
  // Hashing is slow on purpose and may have to wait its turn, so it comes before the lease; the
  // other way round, a connection would sit idle meanwhile.
  const std::string hash = hasher_.hash(password);
  auto connection = pool_.lease();
  StoreTransaction transaction(connection);
  connection
      ->prepare(
          "INSERT INTO operators (name, password_hash, created_at) VALUES (?1, ?2, ?3) "
          "ON CONFLICT (name) DO NOTHING")
      .bind(1, name)
      .bind(2, hash)
      .bind(3, unixSeconds(clock_.now()))
      .run();
  // With DO NOTHING a taken name is no error but changes no row, so this count is what reveals the
  // duplicate. The existing password stays as it was.
  if (connection->changedRows() == 0) {
    return OperatorChange::AlreadyExists;
  }
  AuditLog::append(*connection, {kCommandLineOperator, "add operator", std::string(name), "",
                                 "operator", clock_.now()});
  transaction.commit();
  return OperatorChange::Done;
}

OperatorChange OperatorStore::remove(std::string_view name) {
  auto connection = pool_.lease();
  StoreTransaction transaction(connection);
  connection->prepare("DELETE FROM operators WHERE name = ?1").bind(1, name).run();
  // No row deleted means there was no such operator, and no audit entry is written.
  if (connection->changedRows() == 0) {
    return OperatorChange::Unknown;
  }
  AuditLog::append(*connection, {kCommandLineOperator, "remove operator", std::string(name),
                                 "operator", "", clock_.now()});
  transaction.commit();
  return OperatorChange::Done;
}

std::vector<OperatorView> OperatorStore::list() {
  auto connection = pool_.lease();
  auto statement = connection->prepare("SELECT name, created_at FROM operators ORDER BY name");
  std::vector<OperatorView> operators;
  while (statement.step()) {
    operators.push_back({statement.text(0), fromUnixSeconds(statement.integer(1))});
  }
  return operators;
}

bool OperatorStore::verify(std::string_view name, std::string_view password) {
  std::optional<std::string> storedHash;
  // Input that add() would refuse skips the query and leaves storedHash empty, just as an unknown
  // name does. The block also ends the lease before the slow hashing below.
  if (isValidName(name) && password.size() <= kMaxPasswordLength) {
    auto connection = pool_.lease();
    auto statement = connection->prepare("SELECT password_hash FROM operators WHERE name = ?1");
    statement.bind(1, name);
    if (statement.step()) {
      storedHash = statement.text(0);
    }
  }
  if (!storedHash) {
    // Costs a derivation like a real check; returning false straight away would let response time
    // show which names exist.
    hasher_.spendVerificationTime(password);
    return false;
  }
  return hasher_.verify(password, *storedHash);
}

bool OperatorStore::exists(std::string_view name) {
  auto connection = pool_.lease();
  auto statement = connection->prepare("SELECT 1 FROM operators WHERE name = ?1");
  statement.bind(1, name);
  return statement.step();
}

}  // namespace pillowick::server
