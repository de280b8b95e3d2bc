#include "server/GameStore.h"

#include <fcntl.h>
#include <unistd.h>

#include "server/StoreSchema.h"

namespace pillowick::server {

namespace {

// The file holds password hashes and the players' payout accounts, so a new one is readable by
// its owner only; SQLite gives its write-ahead log and index files the same mode. An existing
// file keeps the mode its operator gave it. When the file cannot be made here, opening it reports
// why.
void createOwnerOnly(const std::filesystem::path& file) {
  const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor >= 0) {
    ::close(descriptor);
  }
}

}  // namespace

GameStore::GameStore(const StoreAddress& address, const Clock& clock, GameStoreOptions options)
    : pool_(address, options.connections),
      hasher_(options.passwordIterations, options.concurrentHashes, options.maxWaitingHashes),
      devices_(pool_, hasher_, clock),
      accounts_(pool_, clock),
      payouts_(pool_, clock),
      statistics_(pool_, clock),
      settings_(pool_, clock),
      operators_(pool_, hasher_, clock),
      audit_(pool_) {
  if (address.kind == StoreKind::SqliteFile) {
    createOwnerOnly(address.file);
  }
  auto connection = pool_.lease();
  StoreSchema::apply(*connection);
}

}  // namespace pillowick::server
