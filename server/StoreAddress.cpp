#include "server/StoreAddress.h"

#include <array>
#include <string_view>

namespace pillowick::server {

namespace {

constexpr std::array<std::string_view, 2> kPostgresSchemes{"postgresql://", "postgres://"};

}  // namespace

StoreAddress StoreAddress::parse(const std::string& text) {
  for (const std::string_view scheme : kPostgresSchemes) {
    if (text.rfind(scheme, 0) == 0) {
      return StoreAddress{StoreKind::PostgreSql, {}, text};
    }
  }
  return sqliteFile(text);
}

StoreAddress StoreAddress::sqliteFile(std::filesystem::path file) {
  return StoreAddress{StoreKind::SqliteFile, std::move(file), {}};
}

std::string StoreAddress::describe() const {
  if (kind == StoreKind::SqliteFile) {
    return file.string();
  }
  std::string shown = uri;
  // postgresql://USER:PASSWORD@HOST/...: the password lies between the user's ':' and the '@'.
  const std::size_t start = shown.find("://") + 3;
  const std::size_t at = shown.find('@', start);
  const std::size_t colon = shown.find(':', start);
  if (at != std::string::npos && colon < at) {
    shown.replace(colon + 1, at - colon - 1, "***");
  }
  // ...?password=PASSWORD&...
  const std::size_t query = shown.find('?');
  for (std::size_t found = shown.find("password=", query); query != std::string::npos &&
                                                            found != std::string::npos;
       found = shown.find("password=", found + 1)) {
    const std::size_t value = found + std::string_view("password=").size();
    shown.replace(value, shown.find('&', value) - value, "***");
  }
  return shown;
}

}  // namespace pillowick::server
