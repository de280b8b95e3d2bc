// putGiftFriend.php, putOldReward.php and putReview.php: rewards the server allows once, or once an
// hour by its own clock.
#include <gtest/gtest.h>

#include "InProcessServer.h"
#include "server/DateTimeText.h"

namespace pillowick::server::testing {
namespace {

using namespace std::chrono_literals;

const Device kPlayer{"5a5a5a5a5a5a5a5a", "PwPx5a5a5a5aSfx1"};
const Device kFriend{"6b6b6b6b6b6b6b6b", "PwPx6b6b6b6bSfx1"};
const Device kStranger{"7c7c7c7c7c7c7c7c", "PwPx7c7c7c7cSfx1"};

class RewardEndpointsTest : public ::testing::Test {
 protected:
  // All three accounts start with 500 coins, the figure the balance checks below build on.
  void SetUp() override {
    playerId = client.registerAndGetUserId(kPlayer);
    friendId = client.registerAndGetUserId(kFriend);
    strangerId = client.registerAndGetUserId(kStranger);
  }

  // Returns the answer unchecked, so the same helper serves gifts that must pass and gifts that
  // must be refused.
  Answer gift(const Device& from, const std::string& to) {
    return client.post("putGiftFriend.php", withIdentity(from, {{"friend_id", to}}));
  }
  Answer claimHourly(const Device& device) {
    return client.post("putOldReward.php", withIdentity(device));
  }
  // The request names 100000 coins on purpose: a balance that stays at 500 shows that the amount
  // sent by the client is not credited.
  Answer review(const Device& device) {
    return client.post("putReview.php",
                       withIdentity(device, {{"coins", "100000"}, {"user_id", playerId}}));
  }
  std::string coinsOf(const Device& device) { return client.getCoins(device).value("coins"); }

  InProcessServer server;
  // Initialised from the server, so it has to be declared after it.
  GameClient client = server.client();
  std::string playerId;
  std::string friendId;
  std::string strangerId;
};

// The friend goes from 500 to 1500, a gift of 1000, while the sender pays nothing. A reffer_code
// of "1" marks the sender's gift as used, and receiving one leaves that mark at "0".
TEST_F(RewardEndpointsTest, AGiftCreditsTheFriendAndUsesUpTheSendersGift) {
  const Answer answer = gift(kPlayer, friendId);
  EXPECT_TRUE(answer.accepted()) << answer.body;
  EXPECT_EQ(coinsOf(kFriend), "1500");
  EXPECT_EQ(coinsOf(kPlayer), "500");
  EXPECT_EQ(client.getCoins(kPlayer).value("reffer_code"), "1");
  EXPECT_EQ(client.getCoins(kFriend).value("reffer_code"), "0") << "the friend keeps their own";
}

TEST_F(RewardEndpointsTest, AGiftIsRefusedForUnknownOwnOrSecondUse) {
  const struct {
    std::string friendId;
    const char* why;
  } refused[] = {
      {"ZZZZZZZ", "unknown id"},
      {"", "empty id"},
      {playerId, "own id"},
      {"' OR '1'='1", "an id that is SQL"},
  };
  // The refusals run before any successful gift. Once the gift is used up, each of these would be
  // refused for that reason alone and the loop would prove nothing.
  for (const auto& c : refused) {
    EXPECT_FALSE(gift(kPlayer, c.friendId).accepted()) << c.why;
  }
  // A refused attempt must not use up the gift, or the valid one below would fail.
  EXPECT_EQ(client.getCoins(kPlayer).value("reffer_code"), "0");

  ASSERT_TRUE(gift(kPlayer, friendId).accepted());
  // The second gift goes to a different account, so the refusal depends on the sender having given
  // before, not on the pair of players.
  EXPECT_FALSE(gift(kPlayer, strangerId).accepted()) << "second gift";
  EXPECT_EQ(coinsOf(kStranger), "500");
  EXPECT_EQ(coinsOf(kFriend), "1500");
}

TEST_F(RewardEndpointsTest, AFriendIdTypedInLowerCaseWithSpacesStillFindsTheFriend) {
  std::string typed = " " + friendId + " ";
  for (char& c : typed) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  EXPECT_TRUE(gift(kPlayer, typed).accepted());
  EXPECT_EQ(coinsOf(kFriend), "1500");
}

TEST_F(RewardEndpointsTest, TheHourlyRewardIsAnHourApartByTheServersClock) {
  // Taken before the claim, so the equality below needs the server's clock to stand still in
  // between.
  const std::string firstClaim = formatDateTime(server.clock().now());
  const Answer first = claimHourly(kPlayer);
  ASSERT_TRUE(first.accepted()) << first.body;
  EXPECT_EQ(first.value("reward_old"), firstClaim);
  EXPECT_EQ(client.getCoins(kPlayer).value("reward_old"), firstClaim);

  // One second short of the hour. The later step of 1s makes it exactly 60 minutes, which must
  // already be enough, so the limit is inclusive.
  server.clock().advance(59min + 59s);
  EXPECT_FALSE(claimHourly(kPlayer).accepted());
  EXPECT_EQ(client.getCoins(kPlayer).value("reward_old"), firstClaim) << "a refusal moves nothing";

  server.clock().advance(1s);
  const Answer second = claimHourly(kPlayer);
  EXPECT_TRUE(second.accepted()) << second.body;
  // The stamp moves to the time of the second claim, and the next hour counts from there.
  EXPECT_EQ(second.value("reward_old"), formatDateTime(server.clock().now()));
  EXPECT_EQ(coinsOf(kPlayer), "500") << "the game credits the coins through its own write";
  EXPECT_TRUE(claimHourly(kFriend).accepted()) << "each account has its own hour";
}

TEST_F(RewardEndpointsTest, AClockThatWentBackGrantsNoExtraClaim) {
  ASSERT_TRUE(claimHourly(kPlayer).accepted());
  // The time since the last claim is now minus three hours. Taken as an absolute or unsigned
  // difference it would look like more than an hour and grant a claim.
  server.clock().advance(-3h);
  EXPECT_FALSE(claimHourly(kPlayer).accepted());
}

TEST_F(RewardEndpointsTest, TheReviewRewardIsAllowedOncePerAccount) {
  EXPECT_TRUE(review(kPlayer).accepted());
  EXPECT_EQ(client.getCoins(kPlayer).value("review"), "1");
  EXPECT_FALSE(review(kPlayer).accepted());
  EXPECT_EQ(coinsOf(kPlayer), "500") << "the game credits the coins through its own write";
  // The mark belongs to one account: the player's review leaves the friend's at "0".
  EXPECT_EQ(client.getCoins(kFriend).value("review"), "0");
}

}  // namespace
}  // namespace pillowick::server::testing
