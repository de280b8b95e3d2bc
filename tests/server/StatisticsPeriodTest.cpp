// The figures of a period, as the console charts them, from reports sent through the endpoints.
#include <gtest/gtest.h>

#include "InProcessServer.h"

namespace pillowick::server::testing {
namespace {

const Device kPlayer{"0f1e2d3c4b5a6978", "PwPx0f1e2d3cSfx1"};

TEST(StatisticsPeriodTest, DailyFiguresAndCoinsPerGameAndAdType) {
  InProcessServer server;
  GameClient client = server.client();
  const std::string userId = client.registerAndGetUserId(kPlayer);
  // A failed ASSERT returns from this lambda only; the test itself goes on with the failure
  // recorded.
  const auto ad = [&](const char* type, const char* coins) {
    ASSERT_TRUE(client.post("putAdAdv.php", {{"user_id", userId}, {"ad_type", type}, {"coins", coins}})
                    .accepted());
  };
  // The tens of `ad_type` give the ad type and the units the game: 21 is counted under ad type 20
  // and game 1, 13 under ad type 10 and game 3.
  ad("21", "100");
  ad("13", "50");
  ASSERT_TRUE(client.post("putPlaytime.php", withIdentity(kPlayer, {{"play_time", "120"}})).accepted());
  // Puts the next report on the second day, so that day has an ad but no play time.
  server.clock().advance(std::chrono::hours(24));
  ad("21", "100");

  // Cuts the clock's starting time down to its day, since a period is given in whole days.
  const auto firstDay = std::chrono::floor<std::chrono::days>(
      std::chrono::sys_seconds{std::chrono::seconds{FakeClock::kStart}});
  // Both ends belong to the period, so the day before to the day after makes three entries, and a
  // day without reports still gets its zeros.
  const PeriodFigures figures =
      server.store().statistics().period(firstDay - std::chrono::days{1}, firstDay + std::chrono::days{1});
  ASSERT_EQ(figures.days.size(), 3u);
  const auto column = [&](std::int64_t DailyFigures::*field) {
    std::vector<std::int64_t> values;
    for (const DailyFigures& day : figures.days) {
      values.push_back(day.*field);
    }
    return values;
  };
  using Values = std::vector<std::int64_t>;
  EXPECT_EQ(column(&DailyFigures::activeDevices), (Values{0, 1, 1}));
  // The first day had two ads but counts one view: 13 brings coins without being a rewarded view.
  EXPECT_EQ(column(&DailyFigures::rewardedAdViews), (Values{0, 1, 1}));
  EXPECT_EQ(column(&DailyFigures::playSeconds), (Values{0, 120, 0}));
  EXPECT_EQ(column(&DailyFigures::payoutsRequested), (Values{0, 0, 0}));
  ASSERT_EQ(figures.coinsPerGame.size(), 2u);
  EXPECT_EQ(figures.coinsPerGame[0].key, 1);
  EXPECT_EQ(figures.coinsPerGame[0].coins, 200);
  EXPECT_EQ(figures.coinsPerGame[1].key, 3);
  EXPECT_EQ(figures.coinsPerGame[1].coins, 50);
  ASSERT_EQ(figures.coinsPerAdType.size(), 2u);
  EXPECT_EQ(figures.coinsPerAdType[0].key, 10);
  EXPECT_EQ(figures.coinsPerAdType[1].key, 20);
  EXPECT_EQ(figures.coinsPerAdType[1].coins, 200);

  // An end before the start gives no days rather than an error.
  EXPECT_TRUE(server.store().statistics().period(firstDay, firstDay - std::chrono::days{1}).days.empty());
}

}  // namespace
}  // namespace pillowick::server::testing
