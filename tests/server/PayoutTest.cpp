// putRedeemRequest.php and the operator's decisions on the payout queue.
#include <gtest/gtest.h>

#include "InProcessServer.h"
#include "server/AdminConsole.h"

namespace pillowick::server::testing {
namespace {

const Device kDevice{"0f1e2d3c4b5a6978", "PwPx0f1e2d3cSfx1"};

// The defaults describe a request for which only the cash amount has to be chosen. The coin figure
// is what the game claims, and tests pass another one to show that it does not set the price.
httplib::Params payoutFields(const char* cash, const char* method = "1",
                             const char* clientCoins = "100000") {
  return {{"paypal_email", "player@example.com"},
          {"exchange_rate", "100"},
          {"coins", clientCoins},
          {"payment_method", method},
          {"cash", cash}};
}

class PayoutTest : public ::testing::Test {
 protected:
  // 150000 coins cover a $1 payout, which costs 100000 at the default rate of 0.00001 dollars per
  // coin, but not a $5 one, which costs 500000.
  void SetUp() override {
    ASSERT_EQ(client.registerDevice(kDevice).body, "false");
    ASSERT_TRUE(client.putCoins(kDevice, 150000).accepted());
  }

  Answer requestPayout(const httplib::Params& fields) {
    return client.post("putRedeemRequest.php", withIdentity(kDevice, fields));
  }
  // The console prints one JSON object per line, oldest payout first, so back() is the request
  // made last. The stream is cleared before the command, or lines of earlier commands would be
  // parsed again.
  std::vector<nlohmann::json> payouts() {
    out.str("");
    EXPECT_EQ(admin.listPayouts(), 0);
    std::vector<nlohmann::json> lines;
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);) {
      lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
  }
  // Reads one field of the getCoins answer as text. For "redeem" that is "1" while a payout is
  // pending, "-1" after a refusal and "0" once it is approved.
  std::string stateOf(const char* key) { return client.getCoins(kDevice).value(key); }

  InProcessServer server;
  GameClient client = server.client();
  std::ostringstream out;
  std::ostringstream err;
  AdminConsole admin{server.store(), out, err};
};

TEST_F(PayoutTest, AnAcceptedRequestIsPendingAndDeductsNothingYet) {
  const Answer answer = requestPayout(payoutFields("1"));
  EXPECT_TRUE(answer.accepted()) << answer.body;
  EXPECT_EQ(stateOf("redeem"), "1");
  EXPECT_EQ(stateOf("coins"), "150000");
  const auto queue = payouts();
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue[0]["state"], "pending");
  EXPECT_EQ(queue[0]["coins"], 100000);
  EXPECT_EQ(queue[0]["cash"], 1);
  EXPECT_EQ(queue[0]["payment_method"], 1);
  EXPECT_EQ(queue[0]["paypal_email"], "player@example.com");
  EXPECT_EQ(queue[0]["device_id"], kDevice.id);
}

TEST_F(PayoutTest, OnlyOneRequestCanBePending) {
  ASSERT_TRUE(requestPayout(payoutFields("1")).accepted());
  EXPECT_FALSE(requestPayout(payoutFields("1")).accepted());
  EXPECT_EQ(payouts().size(), 1u);
}

TEST_F(PayoutTest, ApprovalDeductsTheCoinsAndClearsTheState) {
  ASSERT_TRUE(requestPayout(payoutFields("1")).accepted());
  // The first payout of a new store has the id 1. Approval is the step that takes the coins:
  // 150000 - 100000 = 50000.
  EXPECT_EQ(admin.approvePayout(1), 0) << err.str();
  EXPECT_EQ(stateOf("coins"), "50000");
  EXPECT_EQ(stateOf("redeem"), "0");
  EXPECT_EQ(payouts()[0]["state"], "approved");
  // A decision is final in both directions: neither a second approval nor a later refusal goes
  // through, and the balance stays at 50000.
  EXPECT_EQ(admin.approvePayout(1), 1) << "a decided payout cannot be approved twice";
  EXPECT_EQ(admin.refusePayout(1), 1);
  EXPECT_EQ(stateOf("coins"), "50000");
}

TEST_F(PayoutTest, RefusalKeepsTheBalanceAndAllowsANewRequest) {
  ASSERT_TRUE(requestPayout(payoutFields("1")).accepted());
  EXPECT_EQ(admin.refusePayout(1), 0) << err.str();
  EXPECT_EQ(stateOf("redeem"), "-1");
  EXPECT_EQ(stateOf("coins"), "150000");
  // The refused payout stays in the queue as history and does not block the next request, so two
  // entries are listed.
  EXPECT_TRUE(requestPayout(payoutFields("1")).accepted());
  EXPECT_EQ(payouts().size(), 2u);
  EXPECT_EQ(admin.refusePayout(99), 1);
}

TEST_F(PayoutTest, TheServerPricesTheRequestAtItsOwnRate) {
  // The game's coin figure and rate text are not trusted: $5 at 0.00001 needs 500000 coins.
  EXPECT_FALSE(requestPayout(payoutFields("5", "1", "1")).accepted());
  ASSERT_EQ(admin.setSetting("exchange_new", "0.00004"), 0);
  // $20 / 0.00004 is 500000 coins, above the balance of 150000, while $5 / 0.00004 is 125000 and
  // fits. Each request claims a single coin, yet the queue records the server's 125000.
  EXPECT_FALSE(requestPayout(payoutFields("20", "1", "1")).accepted()) << "needs 500000";
  EXPECT_TRUE(requestPayout(payoutFields("5", "1", "1")).accepted()) << "needs 125000";
  EXPECT_EQ(payouts()[0]["coins"], 125000);
}

// The price is the smallest whole number of coins worth at least the cash amount. At 0.00003,
// 33333 coins are worth $0.99999 and 33334 are worth $1.00002, so $1 costs 33334. Plain rounding
// up is not enough, as a quotient just off a whole number through binary error must still give
// that number.
TEST_F(PayoutTest, TheBalanceMustCoverTheWholeAmountAtTheServersRate) {
  // Rates whose quotient is not exact in binary sit on either side of a whole number of coins.
  const struct {
    const char* rate;
    const char* cash;
    std::int64_t coinsNeeded;
  } cases[] = {
      {"0.00001", "5", 500000},    // 5 / 0.00001 is 499999.99999999994 in binary
      {"0.00001", "50", 5000000},  //
      {"100000", "1", 100000},     // the scaled form of 0.00001
      {"0.00003", "1", 33334},     // 33333.33…: 33333 coins are worth only $0.99999
      {"0.00007", "20", 285715},   // 285714.28…
      {"0.0003", "5", 16667},      // 16666.66…
      {"0.00002", "20", 1000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("$") + c.cash + " at " + c.rate);
    ASSERT_EQ(admin.setSetting("exchange_new", c.rate), 0);
    // putCoins sets the balance to this figure and does not add to it, so each case starts from
    // exactly one coin too few.
    ASSERT_TRUE(client.putCoins(kDevice, c.coinsNeeded - 1).accepted());
    EXPECT_FALSE(requestPayout(payoutFields(c.cash)).accepted()) << "one coin short";
    ASSERT_TRUE(client.putCoins(kDevice, c.coinsNeeded).accepted());
    ASSERT_TRUE(requestPayout(payoutFields(c.cash)).accepted());
    const auto queue = payouts();
    EXPECT_EQ(queue.back()["coins"], c.coinsNeeded);
    // Refusing the payout frees the account for the next case, because a second request is turned
    // down while one is pending. The id is read from the queue since it differs on every pass.
    ASSERT_EQ(admin.refusePayout(queue.back()["id"].get<std::int64_t>()), 0);
  }
}

// A large setting stands for dollars per coin times 10000000000: 1000000 means 0.0001, and $5 /
// 0.0001 is 50000 coins.
TEST_F(PayoutTest, AScaledRateIsReadAsTheGameReadsIt) {
  ASSERT_EQ(admin.setSetting("exchange_new", "1000000"), 0);  // 0.0001 dollars per coin
  EXPECT_TRUE(requestPayout(payoutFields("5")).accepted());
  EXPECT_EQ(payouts()[0]["coins"], 50000);
}

TEST_F(PayoutTest, OnlyTheGamesAmountsAndMethodsAreAccepted) {
  const struct {
    const char* cash;
    const char* method;
    bool accepted;
  } cases[] = {{"2", "1", false},   {"0", "1", false},   {"-1", "1", false},
               {"1.5", "1", false}, {"one", "1", false}, {"1", "0", false},
               {"1", "5", false},   {"1", "x", false},   {"1", "4", true}};
  for (const auto& c : cases) {
    const Answer answer = requestPayout(payoutFields(c.cash, c.method));
    EXPECT_EQ(answer.accepted(), c.accepted)
        << c.cash << " via " << c.method << ": " << answer.body;
  }
  const Answer noAccount = client.post(
      "putRedeemRequest.php", withIdentity(kDevice, {{"payment_method", "1"}, {"cash", "1"}}));
  EXPECT_FALSE(noAccount.accepted());
}

// The balance is checked again at approval, not just at the request. With 99999 coins against a
// price of 100000 the approval fails as a whole: nothing is deducted, and the payout stays pending
// for a later decision.
TEST_F(PayoutTest, ApprovalWaitsWhileTheBalanceNoLongerCoversIt) {
  ASSERT_TRUE(requestPayout(payoutFields("1")).accepted());
  ASSERT_TRUE(client.putCoins(kDevice, 99999).accepted());
  EXPECT_EQ(admin.approvePayout(1), 1);
  EXPECT_EQ(stateOf("coins"), "99999");
  EXPECT_EQ(payouts()[0]["state"], "pending");
}

}  // namespace
}  // namespace pillowick::server::testing
