// The store the server tests run on: a SQLite file, or with PILLOWICK_TEST_STORE=postgresql a
// database on the program's PostgreSQL cluster. The whole suite runs on either, unchanged; ctest
// runs it on both (see CMakeLists.txt).
#pragma once

#include <filesystem>
#include <memory>

#include "server/StoreAddress.h"
#include "server/StoreConnection.h"

namespace pillowick::server::testing {

[[nodiscard]] bool testsRunOnPostgres();

// A fresh, empty store: a file in `directory`, or a new database on the cluster.
[[nodiscard]] StoreAddress freshStore(const std::filesystem::path& directory);

// The address as --db takes it.
[[nodiscard]] std::string commandLineText(const StoreAddress& address);

}  // namespace pillowick::server::testing
