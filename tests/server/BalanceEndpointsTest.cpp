// getCoins.php and putCoins.php: the account as the game reads it, and the balance it writes.
#include <gtest/gtest.h>

#include "InProcessServer.h"
#include "server/AdminConsole.h"

namespace pillowick::server::testing {
namespace {

// Each test starts a server inside the test process, registers one device and then speaks to it
// over HTTP as the game does. Results are read from the HTTP answers and, in places, again from
// the server's store, so the answer and the stored row must agree. The ban is set through the
// admin console on that same store, while the server keeps running.
const Device kDevice{"a1b2c3d4e5f60718", "PwPxa1b2c3d4Sfx1"};

class BalanceEndpointsTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so the tests can rely on a registered
  // account.
  void SetUp() override { ASSERT_EQ(client.registerDevice(kDevice).body, "false"); }

  InProcessServer server;
  // Built from `server`, so it must be declared after it; it is then also destroyed first.
  GameClient client = server.client();
};

TEST_F(BalanceEndpointsTest, FreshAccountAnswersEveryKeyInTheFormTheGameReads) {
  const Answer answer = client.getCoins(kDevice);
  ASSERT_EQ(answer.status, 200);
  EXPECT_EQ(answer.contentType, "application/json");
  const nlohmann::json body = answer.json();
  ASSERT_TRUE(body.is_object()) << answer.body;
  EXPECT_EQ(body["error"], "false") << "the verdict is the string, not the boolean";
  EXPECT_EQ(answer.value("coins"), "500");
  EXPECT_EQ(answer.value("redeem"), "0");
  EXPECT_EQ(answer.value("reffer_code"), "0");
  EXPECT_EQ(answer.value("is_ban"), "0");
  EXPECT_EQ(answer.value("review"), "0");
  EXPECT_EQ(answer.value("reward_old"), "2023-12-12 12:12:12");
  EXPECT_EQ(answer.value("user_id"), server.store().accounts().findByDevice(kDevice.id)->userId);
  // value() yields text for JSON numbers too, so the type needs this check of its own. The coins
  // and redeem keys are not held to it.
  for (const char* key : {"reffer_code", "is_ban", "review", "reward_old", "user_id"}) {
    EXPECT_TRUE(body[key].is_string()) << key;
  }
}

TEST_F(BalanceEndpointsTest, AnAcceptedWriteIsWhatTheNextReadAnswers) {
  // A claim of 40 coins as the game syncs it: read the balance, write it back with the claim.
  const std::int64_t serverCoins = std::stoll(client.getCoins(kDevice).value("coins"));
  const Answer put = client.putCoins(kDevice, serverCoins + 40);
  EXPECT_TRUE(put.accepted()) << put.body;
  EXPECT_EQ(put.contentType, "application/json");
  EXPECT_EQ(client.getCoins(kDevice).value("coins"), "540");
  EXPECT_EQ(server.store().accounts().findByDevice(kDevice.id)->coins, 540);
}

TEST_F(BalanceEndpointsTest, BalancesOutsideTheGamesRangeAreRefused) {
  // The accepted range is 0 to 2147483647, the largest signed 32-bit value. The last row is an
  // accepted one, so the balance read at the end must be 1040.
  const struct {
    const char* coins;
    bool accepted;
  } cases[] = {{"0", true},   {"2147483647", true},   {"2147483648", false},
               {"-1", false}, {"-2147483648", false}, {"1040", true}};
  for (const auto& c : cases) {
    const Answer answer = client.post("putCoins.php", withIdentity(kDevice, {{"coins", c.coins}}));
    EXPECT_EQ(answer.accepted(), c.accepted) << c.coins << ": " << answer.body;
  }
  EXPECT_EQ(client.getCoins(kDevice).value("coins"), "1040");
}

TEST_F(BalanceEndpointsTest, ABannedAccountLearnsOfItsBanAndChangesNothing) {
  std::ostringstream out;
  std::ostringstream err;
  AdminConsole admin(server.store(), out, err);
  ASSERT_EQ(admin.setBanned(kDevice.id, true), 0);

  const Answer banned = client.getCoins(kDevice);
  EXPECT_TRUE(banned.accepted());
  EXPECT_EQ(banned.value("is_ban"), "1");
  EXPECT_FALSE(client.putCoins(kDevice, 9000).accepted());
  EXPECT_FALSE(client.post("putOldReward.php", withIdentity(kDevice)).accepted());

  ASSERT_EQ(admin.setBanned(kDevice.id, false), 0);
  EXPECT_EQ(client.getCoins(kDevice).value("is_ban"), "0");
  // The same amount was refused during the ban, so the ban alone was the cause.
  EXPECT_TRUE(client.putCoins(kDevice, 9000).accepted());
  EXPECT_EQ(admin.setBanned("no-such-device", true), 1);
}

}  // namespace
}  // namespace pillowick::server::testing
