// What only a database server does to the store: it closes the server's connections (a restart,
// a failover, an operator ending sessions). The server carries on with new ones.
#include <gtest/gtest.h>

#include "InProcessServer.h"

namespace pillowick::server::testing {
namespace {

TEST(PostgresStoreTest, ConnectionsTheDatabaseClosedAreReplacedBeforeARequestUsesThem) {
  if (!testsRunOnPostgres()) {
    GTEST_SKIP() << "a test of the PostgreSQL run of the suite";
  }
  InProcessServer server;
  GameClient client = server.client();
  const Device device{"reconnecting-device", "reconnecting-password"};
  ASSERT_EQ(client.registerDevice(device).body, "false");
  ASSERT_TRUE(client.putCoins(device, 1234).accepted());

  const auto operatorSession = server.openConnection();
  // The CASE keeps the session from ending itself: the conditions of a WHERE may run in any order.
  auto ended = operatorSession->prepare(
      "SELECT count(CASE WHEN pid <> pg_backend_pid() THEN pg_terminate_backend(pid, 5000) END) "
      "FROM pg_stat_activity WHERE datname = current_database()");
  ASSERT_TRUE(ended.step());
  ASSERT_GE(ended.integer(0), 1) << "the server had connections to end";

  for (int request = 0; request < 3; ++request) {
    const Answer answer = client.getCoins(device);
    EXPECT_EQ(answer.status, 200) << "request " << request << ": " << answer.body;
    EXPECT_EQ(answer.value("coins"), "1234");
  }
  EXPECT_TRUE(client.putCoins(device, 4321).accepted());
  EXPECT_EQ(client.getCoins(device).value("coins"), "4321");
}

}  // namespace
}  // namespace pillowick::server::testing
