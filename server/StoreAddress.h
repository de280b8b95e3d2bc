// Where the server's store is, as the operator names it with --db: a SQLite file, or a
// PostgreSQL database given by its connection URI (postgresql://USER@HOST[:PORT]/DATABASE).
#pragma once

#include <filesystem>
#include <string>

namespace pillowick::server {

enum class StoreKind { SqliteFile, PostgreSql };

struct StoreAddress {
  StoreKind kind = StoreKind::SqliteFile;
  std::filesystem::path file;  // a SQLite file
  std::string uri;             // a PostgreSQL connection URI

  // A postgresql:// or postgres:// URI names a PostgreSQL database; anything else is a file.
  [[nodiscard]] static StoreAddress parse(const std::string& text);
  [[nodiscard]] static StoreAddress sqliteFile(std::filesystem::path file);

  // The address for messages: a URI without the password it may carry.
  [[nodiscard]] std::string describe() const;
};

}  // namespace pillowick::server
