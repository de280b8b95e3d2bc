#include "server/GameStore.h"

#include "server/StoreSchema.h"

namespace pillowick::server {

GameStore::GameStore(const std::filesystem::path& file, const Clock& clock,
                     GameStoreOptions options)
    : pool_(file, options.connections),
      hasher_(options.passwordIterations),
      devices_(pool_, hasher_, clock),
      accounts_(pool_, clock),
      payouts_(pool_, clock),
      statistics_(pool_, clock),
      settings_(pool_) {
  auto connection = pool_.lease();
  StoreSchema::apply(*connection);
}

}  // namespace pillowick::server
