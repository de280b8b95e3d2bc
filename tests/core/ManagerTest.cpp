// The balance manager in a headless scene against scripted server answers: creation, registration,
// the fetch and its failure kinds, claims, costs, texts and panels.

#include "SpineHarness.h"

#include "core/Pref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <regex>

namespace {

using platform::FakeHttpClient;
using spine_test::coinsAnswer;
using spine_test::Harness;

// Each test scripts the server's answers, loads a scene, runs frames so that the answers arrive,
// and then checks the requests sent, the stored settings and the texts on screen. The answers must
// be scripted before the load, because creating the manager already starts a fetch. Answers given
// with `answer` are used up one by one, while `answerAlways` keeps answering. A claim or cost
// changes `totalGold` at once, but the gold label may still be counting towards it, so tests of
// the label run more frames first.
constexpr const char* kGold = "Overlay/Top/Gold";

// A registered device whose server holds `balance`, with every write accepted.
void serverHolds(Harness& h, int balance)
{
    h.registerDevice();
    // This answer is fixed: after a write of 1040 a fetch still returns the starting balance.
    // Tests built on this helper therefore check what was sent, not what a server would hold
    // afterwards.
    h.http.answerAlways("getCoins.php", coinsAnswer(balance));
    h.http.answerAlways("putCoins.php", spine_test::accepted());
    h.http.answerAlways("putAdAdv.php", spine_test::accepted());
}

// The popup is activated first so that its button can be tapped. A failed ASSERT leaves only this
// helper, not the test that called it, and it needs a function that returns void.
void claimFromPopup(Harness& h)
{
    h.find("Overlay/RewardPopup")->setActive(true);
    ASSERT_TRUE(h.tap("Overlay/RewardPopup/Card/Claim"));
}

// Nothing is registered here, so the load itself must make the password and send the registration,
// before any frame runs. The plain text `false` is the server's way of accepting a device.
TEST(Manager, FreshInstallShows500RegistersAndCountsUpToTheServerBalance)
{
    Harness h;
    h.http.answer("createDevice.php", FakeHttpClient::text("false"));
    h.http.answerAlways("getCoins.php", coinsAnswer(1200));
    h.load("Wheel");

    EXPECT_EQ(h.text(kGold), "500");
    // The password holds a secret of the install's own, not what the device id gives.
    std::string password = h.prefs.getString(core::Pref::PREF_DEVICE_PASSWORD.key, "");
    EXPECT_TRUE(std::regex_match(password, std::regex("PreF[0-9a-f]{32}SufX"))) << password;
    auto registration = h.requestsTo("createDevice.php");
    ASSERT_EQ(registration.size(), 1u);
    EXPECT_EQ(registration[0].request.form,
        (platform::FormFields {{"device_id", "0123456789abcdef"}, {"device_password", password}}));

    // The label is sampled once a frame to prove that it really counts: the values never fall,
    // even when the second fetch arrives, and more than ten of the 45 lie strictly between 500 and
    // 1200.
    std::vector<int> shown;
    for (int frame = 0; frame < 45; ++frame) {
        h.frames(1);
        shown.push_back(std::stoi(h.text(kGold)));
    }
    EXPECT_EQ(h.prefs.getInt(core::Pref::PREF_WHICH_LOGIN.key, 0), 33);
    // The creation fetch and the registration's own fetch, one after the other.
    EXPECT_EQ(h.http.countTo("getCoins.php"), 2u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GT(std::count_if(shown.begin(), shown.end(), [](int v) { return v > 500 && v < 1200; }), 10);
    EXPECT_EQ(shown.back(), 1200);
    EXPECT_EQ(h.manager().totalGold, 1200);
    EXPECT_EQ(h.prefs.getInt(core::Pref::PREF_COINS.key, 0), 1200);
    EXPECT_GT(h.prefs.saveCount(), 0);
    EXPECT_EQ(h.prefs.getString(core::Pref::PREF_USER_ID.key, ""), "U42");
    EXPECT_EQ(h.text("Overlay/Top/Id"), "ID: U42");
}

// The three answers stand for a lost connection, a refusal and a success. Each load tries once, so
// it takes three scenes to register.
TEST(Manager, FailedRegistrationRunsAgainWithTheNextScene)
{
    Harness h;
    h.http.answer("createDevice.php", FakeHttpClient::transportFailure());
    h.http.answer("createDevice.php", FakeHttpClient::text("refused"));
    h.http.answer("createDevice.php", FakeHttpClient::text("false"));
    h.http.answerAlways("getCoins.php", coinsAnswer(700));
    for (int scene = 0; scene < 3; ++scene) {
        h.load("Wheel");
        h.frames(3);
    }
    EXPECT_EQ(h.http.countTo("createDevice.php"), 3u);
    EXPECT_EQ(h.prefs.getInt(core::Pref::PREF_WHICH_LOGIN.key, 0), 33);
    // The registration request goes out during the load, so no frame is needed to see that a
    // registered device sends no fourth one.
    h.load("Wheel");
    EXPECT_EQ(h.http.countTo("createDevice.php"), 3u);
}

// The write carries the new total, 1000 + 40 = 1040, while the ad report carries only the 40
// claimed.
TEST(Manager, ClaimOf40OnAServerBalanceOf1000Writes1040AndReports40)
{
    Harness h;
    serverHolds(h, 1000);
    h.load("Wheel");
    h.frames(2);
    ASSERT_EQ(h.manager().totalGold, 1000);

    claimFromPopup(h);
    EXPECT_EQ(h.manager().totalGold, 1040);
    EXPECT_EQ(h.manager().claimedGold, 40);
    // The claim first fetches the balance again and writes only after that answer, which is why
    // frames must pass before the write is looked for.
    h.frames(2);
    auto put = h.http.lastRequestTo("putCoins.php");
    ASSERT_NE(put, nullptr);
    // The whole form is compared, so an extra field would fail the test. The fetch named no
    // revision, and the write therefore carries none.
    EXPECT_EQ(put->request.form,
        (platform::FormFields {{"device_id", "0123456789abcdef"}, {"device_password", "PreF23456789SufX"}, {"coins", "1040"}}));
    auto report = h.http.lastRequestTo("putAdAdv.php");
    ASSERT_NE(report, nullptr);
    // No ad event since the app started: ad type 0.
    EXPECT_EQ(report->request.form, (platform::FormFields {{"user_id", "U42"}, {"ad_type", "0"}, {"coins", "40"}}));
    // By now the count-up has ended, so the label and the stored balance can be compared with the
    // final value.
    h.seconds(0.6f);
    EXPECT_EQ(h.manager().totalGold, 1040);
    EXPECT_EQ(h.prefs.getInt(core::Pref::PREF_COINS.key, 0), 1040);
    EXPECT_EQ(h.text(kGold), "1040");
    EXPECT_EQ(h.prefs.getInt("pending_gold", -1), 0);
}

// This refusal is not final. The claim is kept, the balance is fetched again and the 40 are added
// to the new value: 1040 at revision 7 is refused, then 2040 at revision 8 is accepted.
TEST(Manager, AgainstAServerWithRevisionsAWriteNamesTheFetchsRevisionAndAFreshId)
{
    Harness h;
    serverHolds(h, 1000);
    h.http.answer("getCoins.php", coinsAnswer(1000, R"(,"coins_rev":7,"write_id":"")"));
    h.load("Wheel");
    h.frames(2);
    // The answer at the first load is already used up; this one serves the claim's own fetch, and
    // the one with 2000 serves the fetch after the refusal.
    h.http.answer("getCoins.php", coinsAnswer(1000, R"(,"coins_rev":7,"write_id":"")"));
    // A gift of 1000 landed between the fetch and the write: the server finds the write out of date.
    h.http.answer("putCoins.php", FakeHttpClient::json(R"({"error":"true","message":"balance changed"})"));
    h.http.answer("getCoins.php", coinsAnswer(2000, R"(,"coins_rev":8,"write_id":"")"));
    claimFromPopup(h);
    h.frames(6);
    auto puts = h.requestsTo("putCoins.php");
    ASSERT_EQ(puts.size(), 2u);
    EXPECT_EQ(puts[0].field("coins"), "1040");
    EXPECT_EQ(puts[0].field("coins_rev"), "7");
    EXPECT_EQ(puts[1].field("coins"), "2040");
    EXPECT_EQ(puts[1].field("coins_rev"), "8");
    ASSERT_EQ(puts[0].request.form.size(), 5u);
    EXPECT_EQ(puts[0].request.form[4].first, "write_id");
    EXPECT_EQ(puts[0].field("write_id")->size(), 32u);
    // The second write carries a different balance, so it needs an id of its own; sharing one
    // would make the two attempts impossible to tell apart.
    EXPECT_NE(puts[0].field("write_id"), puts[1].field("write_id"));
    EXPECT_EQ(h.http.countTo("putAdAdv.php"), 1u) << "the claim is reported once";
    h.frames(40);
    EXPECT_EQ(h.manager().totalGold, 2040);
    EXPECT_EQ(h.prefs.getInt("pending_gold", -1), 0);
}

// Only 2147483647 - 2147483630 = 17 coins fit under the largest 32-bit value, so 17 of the 40 are
// credited and the log names the other 23. `claimedGold` holds what was really credited, not what
// was won.
TEST(Manager, ACreditStopsAtTheLargestBalanceInsteadOfWrapping)
{
    Harness h;
    serverHolds(h, 2147483630);
    h.load("Wheel");
    h.frames(2);
    ASSERT_EQ(h.manager().totalGold, 2147483630);
    claimFromPopup(h);
    EXPECT_EQ(h.manager().totalGold, 2147483647);
    EXPECT_EQ(h.manager().claimedGold, 17);
    EXPECT_TRUE(h.log.contains("The balance stops at 2147483647 coins: 23 coins of this claim are not credited"));
    h.frames(2);
    EXPECT_EQ(h.intField("putCoins.php", "coins"), 2147483647);
    h.frames(40);
    EXPECT_EQ(h.text(kGold), "2147483647");
    // At the limit a further credit adds nothing, and `claimedGold` becomes 0 instead of keeping
    // the earlier 17.
    h.manager().creditCoins(50);
    EXPECT_EQ(h.manager().totalGold, 2147483647);
    EXPECT_EQ(h.manager().claimedGold, 0);
}

// A cost in this game goes through the same fetch and write as a claim, 1000 - 3 = 997, but
// nothing was earned, so there is no ad report.
TEST(Manager, KnifeHitCostOf3Writes997AndSendsNoAdReport)
{
    Harness h;
    serverHolds(h, 1000);
    h.load("Knife");
    h.frames(2);
    ASSERT_NE(spine_test::KnifeController::ins(), nullptr);
    spine_test::KnifeController::ins()->startEntry();
    EXPECT_EQ(h.manager().totalGold, 997);
    h.frames(2);
    EXPECT_EQ(h.intField("putCoins.php", "coins"), 997);
    EXPECT_EQ(h.http.countTo("putCoins.php"), 1u);
    EXPECT_EQ(h.http.countTo("putAdAdv.php"), 0u);
}

TEST(Manager, ACostInAnyOtherGameStaysOnTheDevice)
{
    Harness h;
    serverHolds(h, 1000);
    h.load("Wheel");
    h.frames(2);
    ASSERT_NE(spine_test::WheelController::ins(), nullptr);
    // The load has already fetched, so the count is taken here and the check is that the cost adds
    // no request to it.
    std::size_t fetches = h.http.countTo("getCoins.php");
    spine_test::WheelController::ins()->cost = 3;
    spine_test::WheelController::ins()->startEntry();
    EXPECT_EQ(h.manager().totalGold, 997);
    h.frames(2);
    EXPECT_EQ(h.http.countTo("getCoins.php"), fetches);
    EXPECT_EQ(h.http.countTo("putCoins.php"), 0u);
}

// The server accepts a fetch only with the string `false` in `error`. The boolean false, the
// string `true` and a missing field all count as refusals, even though the other fields are well
// formed.
TEST(Manager, RefusedFetchStoresNothingAndRefreshesTheWithdrawalText)
{
    const char* refusals[] = {
        R"({"error":false,"coins":1200,"redeem":1,"user_id":"U9","is_ban":"1"})", // the JSON boolean false
        R"({"error":"true","coins":1200,"redeem":1,"user_id":"U9","is_ban":"1"})",
        R"({"coins":1200,"redeem":1,"user_id":"U9","is_ban":"1"})",
    };
    for (const char* body : refusals) {
        SCOPED_TRACE(body);
        Harness h;
        h.registerDevice();
        h.http.answerAlways("getCoins.php", FakeHttpClient::json(body));
        h.load("Wheel");
        // The flag is raised by hand so that the later check proves the refusal cleared it,
        // whatever its value was after the load.
        h.manager().isConnection = true;
        h.frames(2);
        EXPECT_FALSE(h.manager().isConnection);
        EXPECT_EQ(h.manager().totalGold, 500);
        EXPECT_EQ(h.prefs.getString(core::Pref::PREF_USER_ID.key, "none"), "none");
        EXPECT_EQ(h.prefs.getInt("redeem", 0), 0);
        EXPECT_FALSE(h.find("Overlay/BannedPanel")->activeSelf());
        EXPECT_EQ(h.text("Overlay/Redeem/Status"), "Minimum amount for payout is $1");
    }
}

// The status alone proves nothing, because a proxy can send an error page with 200. A body that is
// not the expected JSON is logged as a bad answer and stores nothing.
TEST(Manager, HtmlPageWithStatus200IsABadAnswer)
{
    Harness h;
    h.registerDevice();
    h.http.answerAlways("getCoins.php", FakeHttpClient::text("<html><body>502 Bad Gateway</body></html>"));
    h.load("Wheel");
    h.frames(2);
    EXPECT_FALSE(h.manager().isConnection);
    EXPECT_EQ(h.manager().totalGold, 500);
    EXPECT_FALSE(h.prefs.hasKey(core::Pref::PREF_USER_ID.key));
    EXPECT_TRUE(h.log.contains("F4 bad answer"));
}

// The fields are applied one after another and are not rolled back. `redeem` and `user_id` are
// stored before `12abc` fails to convert to a number; the ban flag comes later and is never
// reached.
TEST(Manager, ConversionFailureKeepsWhatWasAlreadyApplied)
{
    Harness h;
    h.registerDevice();
    h.http.answerAlways("getCoins.php", FakeHttpClient::json(R"({"error":"false","redeem":1,"user_id":"U7","coins":"12abc","is_ban":"1"})"));
    h.load("Wheel");
    h.frames(2);
    EXPECT_EQ(h.prefs.getInt("redeem", 0), 1);
    EXPECT_EQ(h.prefs.getString(core::Pref::PREF_USER_ID.key, ""), "U7");
    EXPECT_FALSE(h.prefs.hasKey(core::Pref::PREF_IS_BANNED.key));
    EXPECT_EQ(h.manager().totalGold, 500);
    EXPECT_FALSE(h.manager().isConnection);
}

TEST(Manager, TransportAndHttpFailuresOnlyClearTheConnectionFlag)
{
    // The second answer has a well-formed body with 5 coins but status 500, so the status must be
    // judged before the body is used.
    for (auto failure : {FakeHttpClient::transportFailure(), FakeHttpClient::json(R"({"error":"false","coins":5})", 500)}) {
        Harness h;
        h.registerDevice();
        h.prefs.setInt(core::Pref::PREF_COINS.key, 321);
        h.http.answerAlways("getCoins.php", failure);
        h.load("Wheel");
        h.manager().isConnection = true;
        // Enough frames run for a count-up to show, so a wrongly accepted balance would move the
        // label away from 321.
        h.frames(40);
        EXPECT_FALSE(h.manager().isConnection);
        EXPECT_EQ(h.manager().totalGold, 321);
        EXPECT_EQ(h.text(kGold), "321");
        EXPECT_EQ(h.text("Overlay/Redeem/Status"), "Minimum amount for payout is $1"); // scene data, untouched
    }
}

// The stored values must appear with the load, before any request is answered: 150000 coins at
// 0.00001 each give $1.5.
TEST(Manager, AnOfflineStartShowsTheStoredState)
{
    Harness h;
    h.registerDevice();
    h.http.setDefaultAnswer(FakeHttpClient::transportFailure("network is unreachable"));
    h.prefs.setInt(core::Pref::PREF_COINS.key, 150000);
    h.prefs.setFloat(core::Pref::PREF_EXCHANGE_NEW.key, 0.00001f);
    h.prefs.setString(core::Pref::PREF_USER_ID.key, "U7");
    h.prefs.setInt(core::Pref::REDEEM.key, 1);
    h.load("Wheel");
    EXPECT_EQ(h.text(kGold), "150000");
    EXPECT_EQ(h.text("Overlay/Top/Dollar"), "$1.5");
    EXPECT_EQ(h.text("Overlay/Top/Id"), "ID: U7");
    EXPECT_EQ(h.text("Overlay/Redeem/Status"), "Your request is being processed, Payments are transferred within 7 days");
    // The failed requests have been answered by now and must not have replaced the stored texts.
    h.frames(40);
    EXPECT_EQ(h.text("Overlay/Top/Dollar"), "$1.5");
    EXPECT_EQ(h.text("Overlay/Top/Id"), "ID: U7");
}

// Every case has the same balance and rate, so `redeem` and the language alone make the
// difference. 1 means a request is being processed, 0 leaves the payout open and turns the button
// green, and -1 asks the player to check the connection. Language 4 changes that last text to
// French.
TEST(Manager, WithdrawalStateDrivesTheStatusTextAndTheButton)
{
    struct Case {
        int redeem;
        int lang;
        std::string text;
        bool green;
    };
    const Case cases[] = {
        {1, 0, "Your request is being processed, Payments are transferred within 7 days", false},
        {0, 0, "Minimum amount for payout is $1", true},
        {-1, 0, "Check your connection", false},
        {-1, 4, "Vérifiez votre connection internet", false},
        {0, 1, "Minimum amount for payout is $1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Harness h;
        h.registerDevice();
        h.prefs.setFloat(core::Pref::PREF_EXCHANGE_NEW.key, 0.00001f);
        h.prefs.setInt(core::Pref::PREF_SETTING_LANG.key, c.lang);
        h.http.answerAlways("getCoins.php",
            FakeHttpClient::json(R"({"error":"false","coins":150000,"user_id":"U1","redeem":)" + std::to_string(c.redeem) + "}"));
        h.load("Wheel");
        h.seconds(0.6f);
        auto* status = h.find("Overlay/Redeem/Status")->get<engine::Text>();
        EXPECT_EQ(status->text, c.text);
        if (c.redeem == 1) {
            EXPECT_EQ(status->color, (engine::Color {0.5686275f, 0.8000001f, 0.2627451f, 1.0f}));
        }
        EXPECT_EQ(h.find("Overlay/Redeem/Button")->get<engine::Image>()->sprite,
            c.green ? "shell/button_green" : "shell/button_red");
        EXPECT_EQ(h.text("Overlay/Top/Dollar"), "$1.5");
    }
}

// The ban is stored on the device. The first answer sets it, the next scene shows the panel before
// its own fetch is answered, the failed fetch leaves it standing, and only the third, successful
// answer without a ban removes it.
TEST(Manager, BannedPanelFollowsTheServerAndStaysAcrossScenes)
{
    Harness h;
    h.registerDevice();
    h.http.answer("getCoins.php", coinsAnswer(10, R"(,"is_ban":"1")"));
    h.http.answer("getCoins.php", FakeHttpClient::transportFailure());
    h.http.answer("getCoins.php", coinsAnswer(10));
    h.load("Wheel");
    EXPECT_FALSE(h.find("Overlay/BannedPanel")->activeSelf());
    h.frames(1);
    EXPECT_TRUE(h.find("Overlay/BannedPanel")->activeSelf());
    h.load("Slots");
    EXPECT_TRUE(h.find("Overlay/BannedPanel")->activeSelf());
    h.frames(1);
    EXPECT_TRUE(h.find("Overlay/BannedPanel")->activeSelf());
    h.load("Wheel");
    h.frames(1);
    EXPECT_FALSE(h.find("Overlay/BannedPanel")->activeSelf());
}

TEST(Manager, UsedUpFriendGiftHidesTheOfferAndThePanel)
{
    Harness h;
    h.registerDevice();
    h.http.answerAlways("getCoins.php", coinsAnswer(10, R"(,"reffer_code":"1")"));
    h.load("Wheel");
    EXPECT_TRUE(h.find("Overlay/InviteButton")->activeSelf());
    // The panel is opened by hand before the answer arrives, so the test sees the answer close it.
    h.find("Overlay/GiftPanel")->setActive(true);
    h.frames(1);
    EXPECT_FALSE(h.find("Overlay/InviteButton")->activeSelf());
    EXPECT_FALSE(h.find("Overlay/GiftPanel")->activeSelf());
    EXPECT_EQ(h.prefs.getInt(core::Pref::PREF_IS_GIFT_FRIEND.key, 0), 5);
    // The default of 9 makes sure that a 0 was really stored.
    EXPECT_EQ(h.prefs.getInt(core::Pref::PREF_IS_REVIEWED.key, 9), 0);
}

// The multiplier holds for one claim only: 40 x 2 = 80, after which it is back at 1 before the
// call returns. If it stayed at 2, the next claim would pay 80 again.
TEST(Manager, DoubledClaimPaysExactlyTwiceThenSingleAgain)
{
    Harness h;
    serverHolds(h, 1000);
    h.load("Wheel");
    h.frames(2);
    h.manager().claimRewardDoubleGeneral();
    EXPECT_EQ(h.manager().totalGold, 1080);
    EXPECT_EQ(h.manager().claimedGold, 80);
    EXPECT_EQ(spine_test::WheelController::ins()->rewardMultiplier, 1);
    EXPECT_TRUE(h.log.contains("Rewards multiplier setted as 2"));
    h.frames(2);
    EXPECT_EQ(h.intField("putCoins.php", "coins"), 1080);
    EXPECT_EQ(h.intField("putAdAdv.php", "coins"), 80);

    h.manager().claimRewardGeneral();
    EXPECT_EQ(h.manager().claimedGold, 40);
    h.frames(2);
    // The index picks the second report. The write is not checked here, because the scripted
    // server still answers 1000 after the first claim.
    EXPECT_EQ(h.intField("putAdAdv.php", "coins", 1), 40);
}

// No controller belongs to game 9, so nothing is credited, yet the sync still runs: it writes the
// unchanged 1000 and reports 0 coins.
TEST(Manager, ClaimOutsideTheSevenGamesCallsNoControllerButStillSyncs)
{
    Harness h;
    serverHolds(h, 1000);
    h.load("Wheel");
    h.frames(2);
    h.manager().WHICH_GAME = 9;
    h.manager().claimRewardGeneral();
    EXPECT_EQ(spine_test::WheelController::ins()->claims, 0);
    EXPECT_EQ(h.manager().claimedGold, 0);
    h.frames(2);
    EXPECT_EQ(h.intField("putCoins.php", "coins"), 1000);
    EXPECT_EQ(h.intField("putAdAdv.php", "coins"), 0);
}

// The controller is reached through a static instance, which must be cleared when its scene goes,
// or a claim would call a destroyed object. The test checks for null in between instead of
// comparing the two pointers, since a new object may get the old address.
TEST(Manager, ReenteringASceneRegistersTheNewController)
{
    Harness h;
    serverHolds(h, 1000);
    h.load("Wheel");
    auto* first = spine_test::WheelController::ins();
    ASSERT_NE(first, nullptr);
    h.load("Slots");
    EXPECT_EQ(spine_test::WheelController::ins(), nullptr);
    h.load("Wheel");
    EXPECT_NE(spine_test::WheelController::ins(), nullptr);
    EXPECT_EQ(h.manager().WHICH_GAME, 1);
}

// `creditCoins` takes the amount directly and asks no game controller, but the write of 1050, the
// report of 50 and the count-up are those of a game's claim.
TEST(Manager, HourlyAndReviewCreditingClaimsLikeAGame)
{
    Harness h;
    serverHolds(h, 1000);
    h.load("Wheel");
    h.frames(2);
    h.manager().creditCoins(50);
    EXPECT_EQ(h.manager().claimedGold, 50);
    h.frames(2);
    EXPECT_EQ(h.intField("putCoins.php", "coins"), 1050);
    EXPECT_EQ(h.intField("putAdAdv.php", "coins"), 50);
    h.seconds(0.6f);
    EXPECT_EQ(h.text(kGold), "1050");
}

// Without a usable id the scene still loads and runs; the password stays unset and the log names
// the option to change.
TEST(Manager, ShortDeviceIdBuildsNoPasswordAndSaysHowToFixIt)
{
    Harness h {"abc"};
    h.http.answerAlways("getCoins.php", coinsAnswer(10));
    h.load("Wheel");
    h.frames(2);
    EXPECT_EQ(h.prefs.getString(core::Pref::PREF_DEVICE_PASSWORD.key, ""), "");
    EXPECT_TRUE(h.log.contains("--device-id"));
}

} // namespace

#include "engine/ui/AudioSource.h"

namespace {

// The claim's button click and coin spill, and the game's music, through the shell's real players.
struct PlayersFixture : ::testing::Test {
    // The setting is stored before the load so that the scene's players start with it. The same
    // value governs the music and the sound effects.
    void enter(int music)
    {
        h.prefs.setInt("music", music);
        serverHolds(h, 1000);
        h.load("WheelWithPlayers");
        h.frames(2);
    }
    // A missing player throws, which fails the test with the path in its message; a typo in a path
    // could otherwise pass as a sound that was never played.
    engine::AudioSource& source(std::string_view path)
    {
        engine::Element* element = h.find(path);
        if (!element || !element->get<engine::AudioSource>())
            throw std::runtime_error("no audio source at " + std::string(path));
        return *element->get<engine::AudioSource>();
    }
    std::size_t played(std::string_view path) { return source(path).playedClips().size(); }
    bool shown(std::string_view path) { return h.find(path) && h.find(path)->activeSelf(); }

    Harness h;
};

// Turning the sound off must silence the effects without hiding them, so both coin spills still
// appear.
TEST_F(PlayersFixture, WithSoundOffAClaimShowsTheCoinSpillSilently)
{
    enter(0);
    h.manager().claimRewardGeneral();
    EXPECT_TRUE(shown("Effects/CoinsTop"));
    EXPECT_TRUE(shown("Effects/CoinsBottom"));
    EXPECT_EQ(played("Effects/Audio/CoinSpill"), 0u);
    EXPECT_EQ(played("Sound/Button"), 0u);
    EXPECT_FALSE(source("MainSong/Wheel").isPlaying());
    // The win sound would come later than the spill, so a second passes before the check that it
    // stayed silent.
    h.seconds(1);
    EXPECT_EQ(played("Effects/Audio/CoinWin"), 0u);
}

// Only the track of the loaded game plays. The counts add up over both claims, so the doubled
// claim raises the spill to 2 and leaves the click at 1.
TEST_F(PlayersFixture, WithSoundOnAClaimClicksAndSpillsAndTheGamesTrackPlays)
{
    enter(1);
    EXPECT_TRUE(source("MainSong/Wheel").isPlaying());
    EXPECT_FALSE(source("MainSong/SlotMachine").isPlaying());
    h.manager().claimRewardGeneral();
    EXPECT_EQ(played("Sound/Button"), 1u);
    EXPECT_EQ(played("Effects/Audio/CoinSpill"), 1u);
    h.manager().claimRewardDoubleGeneral();
    EXPECT_EQ(played("Sound/Button"), 1u); // the doubled claim plays no click
    EXPECT_EQ(played("Effects/Audio/CoinSpill"), 2u);
}

} // namespace
