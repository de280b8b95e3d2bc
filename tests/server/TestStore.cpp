#include "TestStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "PostgresCluster.h"

namespace pillowick::server::testing {

namespace {

// On PostgreSQL, the cluster starts before the first test; without PostgreSQL every test is
// skipped with the reason.
class PostgresEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (testsRunOnPostgres() && PostgresCluster::shared() == nullptr) {
      GTEST_SKIP() << "the PostgreSQL run is skipped: " << PostgresCluster::unavailableReason();
    }
  }
};

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new PostgresEnvironment);

// A test's databases are dropped once it has ended and its servers are gone: a whole run would
// otherwise leave a hundred databases, over a gigabyte, on the disk until the program ends.
class DropDatabasesAfterEachTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const ::testing::TestInfo& /*test*/) override {
    if (testsRunOnPostgres() && PostgresCluster::shared() != nullptr) {
      PostgresCluster::shared()->dropDatabases();
    }
  }
};

[[maybe_unused]] const bool kDropsDatabases = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new DropDatabasesAfterEachTest);
  return true;
}();

}  // namespace

bool testsRunOnPostgres() {
  const char* store = std::getenv("PILLOWICK_TEST_STORE");
  return store != nullptr && std::string_view(store) == "postgresql";
}

StoreAddress freshStore(const std::filesystem::path& directory) {
  if (testsRunOnPostgres()) {
    return PostgresCluster::shared()->createDatabase();
  }
  return StoreAddress::sqliteFile(directory / "game.db");
}

std::string commandLineText(const StoreAddress& address) {
  return address.kind == StoreKind::PostgreSql ? address.uri : address.file.string();
}

}  // namespace pillowick::server::testing
