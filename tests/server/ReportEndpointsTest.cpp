// putAdAdv.php and putPlaytime.php: recorded for the operator, never a change to a balance.
#include <gtest/gtest.h>

#include "InProcessServer.h"

namespace pillowick::server::testing {
namespace {

const Device kDevice{"9d8c7b6a59483726", "PwPx9d8c7b6aSfx1"};

class ReportEndpointsTest : public ::testing::Test {
 protected:
  // The account is registered anew for each test, so the balance starts at 500 and the tables hold
  // no earlier reports.
  void SetUp() override { userId = client.registerAndGetUserId(kDevice); }

  InProcessServer server;
  // Must stay below the server: members are initialised in declaration order, and this initialiser
  // calls into it.
  GameClient client = server.client();
  std::string userId;
};

TEST_F(ReportEndpointsTest, AdReportsAreRecordedForKnownPlayers) {
  EXPECT_TRUE(client.post("putAdAdv.php", {{"user_id", userId}, {"ad_type", "21"}, {"coins", "40"}})
                  .accepted());
  EXPECT_TRUE(client.post("putAdAdv.php", {{"user_id", userId}, {"ad_type", "0"}, {"coins", "0"}})
                  .accepted());
  EXPECT_FALSE(
      client.post("putAdAdv.php", {{"user_id", "NOBODY2"}, {"ad_type", "21"}, {"coins", "40"}})
          .accepted());
  EXPECT_FALSE(client.post("putAdAdv.php", {{"user_id", ""}, {"ad_type", "21"}, {"coins", "40"}})
                   .accepted());
  // Four reports were posted. The unknown and the empty user id must leave no row, so two remain,
  // including the one with zero coins.
  EXPECT_EQ(server.rowCount("ad_reports"), 2);
  // The accepted report named 40 coins, yet the starting 500 is unchanged.
  EXPECT_EQ(client.getCoins(kDevice).value("coins"), "500");
}

TEST_F(ReportEndpointsTest, PlaytimeIsRecordedForTheAuthenticatedDevice) {
  EXPECT_TRUE(
      client.post("putPlaytime.php", withIdentity(kDevice, {{"play_time", "75"}})).accepted());
  EXPECT_FALSE(
      client.post("putPlaytime.php", withIdentity({kDevice.id, "wrong"}, {{"play_time", "75"}}))
          .accepted());
  // The post with the wrong password must not be stored, which leaves one row of two attempts.
  EXPECT_EQ(server.rowCount("playtime_reports"), 1);
  EXPECT_EQ(client.getCoins(kDevice).value("coins"), "500");
}

}  // namespace
}  // namespace pillowick::server::testing
