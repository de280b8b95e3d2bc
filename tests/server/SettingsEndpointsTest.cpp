// getExRateAdv.php, getCountryReview.php, getDatetime.php and GET /ping: what every game polls.
#include <gtest/gtest.h>

#include "InProcessServer.h"
#include "server/AdminConsole.h"

namespace pillowick::server::testing {
namespace {

using namespace std::chrono_literals;

// The console writes into the same store that the HTTP client reads, so a setting made with `set`
// is what the next request is answered from. The order of the members matters: `client` and
// `admin` are made from `server`, and `admin` also needs both streams, so each stands after what
// it uses.
class SettingsEndpointsTest : public ::testing::Test {
 protected:
  // Gives the console's result code: the tests expect 0 for a stored value and 1 for a refused
  // one.
  int set(const char* name, const char* value) { return admin.setSetting(name, value); }

  InProcessServer server;
  GameClient client = server.client();
  std::ostringstream out;
  std::ostringstream err;
  AdminConsole admin{server.store(), out, err};
};

TEST_F(SettingsEndpointsTest, AFreshDatabaseAnswersTheDefaultsInPlainNumbers) {
  const Answer answer = client.post("getExRateAdv.php", {});
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.contentType, "application/json");
  // The whole body is compared as text, so the order of the fields counts, and so does the
  // notation: 0.00001 must not come out as 1e-05.
  EXPECT_EQ(answer.body,
            R"({"error":"false","exchange_old":0.00001,"exchange_new":0.00001,)"
            R"("update_required":0,"version_code":1,"server_maintenance":0,"ads_coin_start":0,)"
            R"("review_open":0,"is_cat":0,"is_car":0})");
  EXPECT_EQ(client.post("getCountryReview.php", {}).body, R"({"error":"false","review_start":1})");
}

TEST_F(SettingsEndpointsTest, AChangeIsServedAtTheNextAnswer) {
  // Entered with an exponent, served as 0.00002.
  ASSERT_EQ(set("exchange_new", "2e-05"), 0);
  ASSERT_EQ(set("server_maintenance", "1"), 0);
  ASSERT_EQ(set("version_code", "204"), 0);
  ASSERT_EQ(set("review_start", "2.5"), 0);
  const Answer rates = client.post("getExRateAdv.php", {});
  EXPECT_NE(rates.body.find(R"("exchange_new":0.00002,)"), std::string::npos) << rates.body;
  // Looks for an exponent in the whole body, so the unchanged `exchange_old` is covered too.
  EXPECT_EQ(rates.body.find("e-"), std::string::npos) << rates.body;
  EXPECT_EQ(rates.value("server_maintenance"), "1");
  EXPECT_EQ(rates.value("version_code"), "204");
  EXPECT_EQ(client.post("getCountryReview.php", {}).value("review_start"), "2.5");
}

TEST_F(SettingsEndpointsTest, UnknownSettingsAndUnreadableValuesAreNotStored) {
  // The beginning of two real names is not a name itself.
  EXPECT_EQ(set("exchange", "1"), 1);
  EXPECT_NE(err.str().find("exchange_new"), std::string::npos) << "the message lists the names";
  EXPECT_EQ(set("exchange_new", "0"), 1);
  EXPECT_EQ(set("is_car", "maybe"), 1);
  EXPECT_EQ(client.post("getExRateAdv.php", {}).value("exchange_new"), "0.00001");
}

TEST_F(SettingsEndpointsTest, TheDateTimeIsTheServersUtcClockAsBareText) {
  const Answer now = client.get("/getDatetime.php");
  EXPECT_EQ(now.status, 200);
  EXPECT_EQ(now.contentType, "text/plain");
  EXPECT_EQ(now.body, "2024-03-01 10:00:00");
  // The fake clock moves only by this call, so the text can be compared to the second: 10:00:00
  // and 1:30:05 give 11:30:05.
  server.clock().advance(90min + 5s);
  EXPECT_EQ(client.get("/getDatetime.php").body, "2024-03-01 11:30:05");
}

TEST_F(SettingsEndpointsTest, PingAnswersNoContent) {
  const Answer ping = client.get("/ping");
  EXPECT_EQ(ping.status, 204);
  EXPECT_TRUE(ping.body.empty());
}

}  // namespace
}  // namespace pillowick::server::testing
