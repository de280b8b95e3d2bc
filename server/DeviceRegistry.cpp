/*
 * Registers devices in the accounts table and checks passwords against the hashes stored there.
 * Both public methods first read the credentials with lookup() and then let passwordMatches()
 * decide. The connection is given back before any password is hashed, so a slow hash does not keep
 * other requests waiting for the pool. Passwords that proved right go into verified_, which spares
 * later requests the hash.
 */
#include "server/DeviceRegistry.h"

#include "server/DateTimeText.h"
#include "server/StoreTransaction.h"
#include "server/StoreError.h"

namespace pillowick::server {

DeviceRegistry::DeviceRegistry(ConnectionPool& pool, const PasswordHasher& hasher,
                               const Clock& clock)
    : pool_(pool), hasher_(hasher), clock_(clock) {}

Registration DeviceRegistry::registerDevice(std::string_view deviceId, std::string_view password) {
  std::optional<Credentials> existing;
  {
    // The inner scope ends the lease here; the code below leases again, and holding two at once
    // could block for good on a pool of one.
    auto connection = pool_.lease();
    existing = lookup(*connection, deviceId);
  }
  if (existing) {
    return passwordMatches(deviceId, *existing, password) ? Registration::AlreadyRegistered
                                                          : Registration::Refused;
  }

  // The slow hash runs before the write lock is taken, so registrations do not queue behind it.
  const std::string passwordHash = hasher_.hash(password);
  {
    auto connection = pool_.lease();
    StoreTransaction transaction(connection);
    const std::int64_t now = unixSeconds(clock_.now());
    // Another request, here or on another node, may register the same device meanwhile: the
    // device id's key lets one in, and the other learns whose account it is.
    connection
        ->prepare(
            "INSERT INTO accounts (device_id, password_hash, user_id, coins, created_at, "
            "updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?5) ON CONFLICT (device_id) DO NOTHING")
        .bind(1, deviceId)
        .bind(2, passwordHash)
        .bind(3, unusedUserId(*connection))
        .bind(4, kStartBalance)
        .bind(5, now)
        .run();
    // No changed row means the device id was already taken. The stored credentials are read here
    // and judged below, once the connection is back: of two simultaneous requests with the same
    // password, one gets Created and the other AlreadyRegistered.
    if (connection->changedRows() == 0) {
      existing = lookup(*connection, deviceId);
    } else {
      transaction.commit();
    }
  }
  if (existing) {
    return passwordMatches(deviceId, *existing, password) ? Registration::AlreadyRegistered
                                                          : Registration::Refused;
  }
  // The hash was made from this very password, so the device's first authenticated request can
  // skip the slow check.
  verified_.remember(deviceId, passwordHash, password);
  return Registration::Created;
}

std::optional<std::int64_t> DeviceRegistry::authenticate(std::string_view deviceId,
                                                         std::string_view password) {
  std::optional<Credentials> credentials;
  {
    auto connection = pool_.lease();
    credentials = lookup(*connection, deviceId);
  }
  if (!credentials) {
    hasher_.spendVerificationTime(password);
    return std::nullopt;
  }
  if (!passwordMatches(deviceId, *credentials, password)) {
    return std::nullopt;
  }
  return credentials->accountId;
}

// Uses the caller's connection, so registerDevice can also call it inside its open transaction. An
// unknown device gives nullopt.
std::optional<DeviceRegistry::Credentials> DeviceRegistry::lookup(StoreConnection& connection,
                                                                  std::string_view deviceId) {
  auto statement =
      connection.prepare("SELECT id, password_hash FROM accounts WHERE device_id = ?1");
  statement.bind(1, deviceId);
  if (!statement.step()) {
    return std::nullopt;
  }
  return Credentials{statement.integer(0), statement.text(1)};
}

// Asks the cache first and the slow hash only on a miss. Failures are not remembered, so each
// wrong password costs a full verification.
bool DeviceRegistry::passwordMatches(std::string_view deviceId, const Credentials& credentials,
                                     std::string_view password) {
  if (verified_.holds(deviceId, credentials.passwordHash, password)) {
    return true;
  }
  if (!hasher_.verify(password, credentials.passwordHash)) {
    return false;
  }
  verified_.remember(deviceId, credentials.passwordHash, password);
  return true;
}

// Draws candidates until one is not in the table, and gives up with a StoreError after 64 taken
// ones.
std::string DeviceRegistry::unusedUserId(StoreConnection& connection) {
  constexpr int kAttempts = 64;
  auto taken = connection.prepare("SELECT 1 FROM accounts WHERE user_id = ?1");
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string candidate = userIds_.next();
    taken.bind(1, candidate);
    const bool used = taken.step();
    // The statement is reused for each candidate, and SQLite refuses a new binding until a stepped
    // statement is reset.
    taken.reset();
    if (!used) {
      return candidate;
    }
  }
  throw StoreError("no unused user id found; the id space is nearly exhausted");
}

}  // namespace pillowick::server
