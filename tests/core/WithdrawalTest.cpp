// The withdrawal screen, the friend gift and the store links with the real Manager and overlay on
// scripted answers: what a tap sends, what an answer changes, what is refused before anything is sent.

#include "SpineHarness.h"

#include "core/Pref.h"
#include "core/RedeemSelect.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using platform::FakeHttpClient;
using spine_test::Harness;

// The cases read both the Text and the Animator of this element, because the text alone does not
// tell whether the popup was played.
constexpr const char* kStatus = "Overlay/Redeem/Status";
constexpr const char* kRequest = "Overlay/RedeemPanel/Request";
constexpr std::string_view kPending = "Your request is being processed, Payments are transferred within 7 days";

// A registered device whose server holds `coins`, at 0.00001 dollars a coin (100000 coins = $1), on
// the withdrawal screen.
struct Screen {
    Harness h;
    // Settings and the scripted balance are in place before the load, because the scene's fetch
    // uses them. Forty frames, two thirds of a second of game time, then pass before the
    // withdrawal button is tapped. Each Screen therefore starts with its panel open.
    explicit Screen(int coins, int redeem = 0)
    {
        h.registerDevice();
        h.prefs.setFloat(core::Pref::PREF_EXCHANGE_NEW.key, 0.00001f);
        // This string, not the float above, is what the tests expect in the request's
        // exchange_rate field.
        h.prefs.setString(core::Pref::PREF_EXCHANGE_NEW_STRING.key, "100");
        h.http.answerAlways("getCoins.php", FakeHttpClient::json(R"({"error":"false","coins":)" + std::to_string(coins)
            + R"(,"redeem":)" + std::to_string(redeem) + R"(,"user_id":"U42","reffer_code":"0","is_ban":"0","reward_old":"2023-12-12 12:12:12","review":"0"})"));
        h.load("NoGame");
        h.frames(40);
        EXPECT_TRUE(h.tap("Overlay/Redeem/Button"));
        h.frames(1);
    }
    // The path must name an existing element with an InputField; nothing is checked before it is
    // used.
    void type(std::string_view path, std::string text) { h.find(path)->get<engine::InputField>()->setText(text); }
    // The extra frame lets a scripted answer arrive and be applied, so a test can check the
    // outcome right after the tap. The result tells only whether the control took the tap, not
    // whether anything was sent.
    bool tap(std::string_view path)
    {
        bool tapped = h.tap(path);
        h.frames(1);
        return tapped;
    }
    [[nodiscard]] std::string box(int dollars)
    {
        // The sprite shows the state of an amount: green for the chosen one when the balance
        // covers it, red for the chosen one when it does not, black for one not chosen.
        return h.find("Overlay/RedeemPanel/Dollar" + std::to_string(dollars) + "/Box")->get<engine::Image>()->sprite;
    }
    [[nodiscard]] core::RedeemSelect& select() { return *h.runtime().scene().findComponent<core::RedeemSelect>(); }
    [[nodiscard]] std::string status() { return h.text(kStatus); }
    [[nodiscard]] std::size_t requests() const { return h.http.countTo("putRedeemRequest.php"); }
    [[nodiscard]] std::string sent(std::string_view field) const
    {
        // Needs at least one recorded request, so check the count first. The marker keeps a
        // missing field distinct from an empty one.
        return h.http.lastRequestTo("putRedeemRequest.php")->field(field).value_or("<none>");
    }
};

TEST(Withdrawal, TheScreenOpensOnPayPalAndOneDollarAndClosesAgain)
{
    // 120000 coins are $1.20, enough for the preselected $1, hence its green box; the $5 box is
    // black because it is not chosen.
    Screen s(120000);
    EXPECT_TRUE(s.h.find("Overlay/RedeemPanel")->activeInHierarchy());
    EXPECT_EQ(s.select().paypal_or_amazon, 1);
    EXPECT_EQ(s.select().dollar_which, 1.0f);
    EXPECT_TRUE(s.h.find("Overlay/RedeemPanel/PayPal/Select")->get<engine::Image>()->enabled());
    EXPECT_FALSE(s.h.find("Overlay/RedeemPanel/Amazon/Select")->get<engine::Image>()->enabled());
    EXPECT_EQ(s.box(1), "shell/box_green");
    EXPECT_EQ(s.box(5), "shell/box_black");
    ASSERT_TRUE(s.tap("Overlay/RedeemPanel/Back"));
    EXPECT_FALSE(s.h.find("Overlay/RedeemPanel")->activeInHierarchy());
}

// One row: a balance, what the player does on the screen, and what must follow.
struct Case {
    // `play` runs on a freshly opened screen whose redeem request would be accepted, and `check`
    // runs after it on the same screen. The name labels failures of the row.
    const char* name;
    int coins;
    std::function<void(Screen&)> play;
    std::function<void(Screen&)> check;
};

void sendsOne(Screen& s, const char* cash, const char* coins, const char* method)
{
    // The count is asserted first because sent() reads the last request. A failed ASSERT leaves
    // only this helper, not the test that called it.
    ASSERT_EQ(s.requests(), 1u);
    EXPECT_EQ(s.sent("cash"), cash);
    EXPECT_EQ(s.sent("coins"), coins);
    EXPECT_EQ(s.sent("payment_method"), method);
}

const Case kCases[] = {
    {"$1.20 with the $1 box sends cash 1", 120000,
     [](Screen& s) { s.type("Overlay/RedeemPanel/Email", "player@example.com"); s.tap(kRequest); },
     [](Screen& s) {
         // The coins sent are the price of the box, $1 / 0.00001 = 100000, not the balance of
         // 120000.
         sendsOne(s, "1", "100000", "1");
         auto form = s.h.http.lastRequestTo("putRedeemRequest.php")->request.form;
         std::vector<std::string> names;
         for (auto& [name, value] : form)
             names.push_back(name);
         // Comparing the whole list pins the order of the form fields as well as their names, so
         // an added, dropped or moved field fails here.
         EXPECT_EQ(names, (std::vector<std::string>{"device_id", "device_password", "paypal_email", "exchange_rate", "coins", "payment_method", "cash"}));
         EXPECT_EQ(s.sent("paypal_email"), "player@example.com");
         EXPECT_EQ(s.sent("exchange_rate"), "100");
     }},
    {"$0.80 shows the minimum text and stores redeem 0", 80000,
     [](Screen& s) {
         // 80000 coins are $0.80. Storing -1 beforehand proves that the refusal really writes 0,
         // and the fallback 9 in the check would expose a missing key.
         s.h.prefs.setInt(core::Pref::REDEEM.key, -1);
         s.type("Overlay/RedeemPanel/Email", "player@example.com");
         s.tap(kRequest);
     },
     [](Screen& s) {
         EXPECT_EQ(s.requests(), 0u);
         EXPECT_EQ(s.h.prefs.getInt(core::Pref::REDEEM.key, 9), 0);
         EXPECT_EQ(s.status(), "Minimum amount for payout is $1");
         EXPECT_EQ(s.h.find(kStatus)->get<engine::Animator>()->currentState(), "minimun_popup");
     }},
    {"$30 with the $50 box sends nothing and shows nothing new", 3000000,
     [](Screen& s) {
         s.type("Overlay/RedeemPanel/Email", "player@example.com");
         // 3000000 coins are $30: above the $1 minimum but short of the chosen $50. The label
         // already holds the minimum text, so the animator state in the check is what shows that
         // no popup was played.
         s.tap("Overlay/RedeemPanel/Dollar50/Box");
         s.tap(kRequest);
     },
     [](Screen& s) {
         EXPECT_EQ(s.requests(), 0u);
         EXPECT_EQ(s.box(50), "shell/box_red");
         EXPECT_EQ(s.box(1), "shell/box_black");
         EXPECT_EQ(s.status(), "Minimum amount for payout is $1");
         EXPECT_NE(s.h.find(kStatus)->get<engine::Animator>()->currentState(), "minimun_popup");
     }},
    {"Payeer hides $1 and picks $5; PayPal then shows $1 and keeps $5", 600000,
     [](Screen& s) {
         s.type("Overlay/RedeemPanel/Email", "player@example.com");
         s.tap("Overlay/RedeemPanel/Payeer");
         // Checked during play, because the tap on PayPal below brings the $1 box back. The choice
         // of $5 survives that tap, so the request carries cash 5 and 500000 of the 600000 coins.
         EXPECT_FALSE(s.h.find("Overlay/RedeemPanel/Dollar1")->activeInHierarchy());
         EXPECT_EQ(s.select().dollar_which, 5.0f);
         EXPECT_EQ(s.box(5), "shell/box_green");
         s.tap("Overlay/RedeemPanel/PayPal");
         s.tap(kRequest);
     },
     [](Screen& s) {
         EXPECT_TRUE(s.h.find("Overlay/RedeemPanel/Dollar1")->activeInHierarchy());
         EXPECT_TRUE(s.h.find("Overlay/RedeemPanel/PayPal/Select")->get<engine::Image>()->enabled());
         EXPECT_FALSE(s.h.find("Overlay/RedeemPanel/Payeer/Select")->get<engine::Image>()->enabled());
         sendsOne(s, "5", "500000", "1");
     }},
    {"an account without @ is an email error for every method", 600000,
     [](Screen& s) {
         // The balance of $6 covers the amount, which leaves the account text as the reason for
         // the refusal.
         s.type("Overlay/RedeemPanel/Email", "binance-id-123");
         s.tap("Overlay/RedeemPanel/Binance");
         s.tap(kRequest);
     },
     [](Screen& s) {
         EXPECT_EQ(s.requests(), 0u);
         EXPECT_EQ(s.status(), "Email Error!");
         EXPECT_EQ(s.h.find(kStatus)->get<engine::Animator>()->currentState(), "minimun_popup");
     }},
    {"a pending request sends nothing and shows the pending text", 600000,
     [](Screen& s) {
         // 1 is the value an accepted request stores, so this puts the screen in the state after
         // an earlier withdrawal without sending one.
         s.h.prefs.setInt(core::Pref::REDEEM.key, 1);
         s.type("Overlay/RedeemPanel/Email", "player@example.com");
         s.tap(kRequest);
     },
     [](Screen& s) {
         EXPECT_EQ(s.requests(), 0u);
         EXPECT_EQ(s.status(), kPending);
     }},
    {"two taps while the first is on its way send one request", 600000,
     [](Screen& s) {
         // Held only now, after the screen's own balance fetch was answered. Without the hold, the
         // first request would be finished within the frame that tap() runs, and the second tap
         // would not meet one in progress.
         s.h.http.holdAnswers(true);
         s.type("Overlay/RedeemPanel/Email", "player@example.com");
         s.tap(kRequest);
         s.tap(kRequest);
     },
     [](Screen& s) {
         EXPECT_EQ(s.requests(), 1u);
         EXPECT_TRUE(s.h.manager().isRedeemProcessing);
     }},
};

TEST(Withdrawal, CasesOfTheScreen)
{
    for (const Case& row : kCases) {
        SCOPED_TRACE(row.name);
        // A new harness for each row, so settings, balance and recorded requests of one row cannot
        // leak into the next.
        Screen s(row.coins);
        s.h.http.answerAlways("putRedeemRequest.php", spine_test::accepted());
        row.play(s);
        row.check(s);
    }
}

TEST(Withdrawal, AnAcceptedRequestIsPendingAndARefusedOneSaysSoWithoutTouchingTheBalance)
{
    Screen s(150000);
    s.h.http.answer("putRedeemRequest.php", spine_test::accepted());
    s.type("Overlay/RedeemPanel/Email", "player@example.com");
    ASSERT_TRUE(s.tap(kRequest));
    // The stored state tells the three outcomes of this test apart: 1 after an accepted request,
    // -1 after a refused one, 0 after a lost one.
    EXPECT_EQ(s.h.prefs.getInt(core::Pref::REDEEM.key, 0), 1);
    EXPECT_EQ(s.h.prefs.getString(core::Pref::RPEF_CASH_REQUESTED_AMOUNT.key, ""), "1");
    EXPECT_EQ(s.status(), kPending);
    engine::Color color = s.h.find(kStatus)->get<engine::Text>()->color;
    // Channels are floats from 0 to 1; a tolerance of half a step accepts the value that rounds to
    // the same 8-bit colour.
    EXPECT_NEAR(color.r * 255, 145, 0.5);
    EXPECT_NEAR(color.g * 255, 204, 0.5);
    EXPECT_NEAR(color.b * 255, 67, 0.5);
    EXPECT_EQ(s.h.find("Overlay/Redeem/Button")->get<engine::Image>()->sprite, "shell/button_red");
    // $1 was requested, yet the local total stays at 150000: the game does not deduct the coins
    // itself.
    EXPECT_EQ(s.h.manager().totalGold, 150000);
    EXPECT_FALSE(s.h.manager().isRedeemProcessing);

    Screen refused(150000);
    refused.h.http.answer("putRedeemRequest.php", FakeHttpClient::json(R"({"error":"true"})"));
    refused.type("Overlay/RedeemPanel/Email", "player@example.com");
    ASSERT_TRUE(refused.tap(kRequest));
    EXPECT_EQ(refused.h.prefs.getInt(core::Pref::REDEEM.key, 0), -1);
    EXPECT_EQ(refused.status(), "Check your connection");
    EXPECT_EQ(refused.h.manager().totalGold, 150000);

    // A request lost on the way ends without a trace; the player may send it again at once.
    Screen lost(150000);
    // Scripted answers are used up in order, one per request: the first tap gets the failure and
    // the second the acceptance. The second tap gets through because the failure cleared
    // isRedeemProcessing.
    lost.h.http.answer("putRedeemRequest.php", FakeHttpClient::transportFailure());
    lost.h.http.answer("putRedeemRequest.php", spine_test::accepted());
    lost.type("Overlay/RedeemPanel/Email", "player@example.com");
    ASSERT_TRUE(lost.tap(kRequest));
    EXPECT_EQ(lost.h.prefs.getInt(core::Pref::REDEEM.key, 0), 0);
    EXPECT_FALSE(lost.h.manager().isRedeemProcessing);
    ASSERT_TRUE(lost.tap(kRequest));
    EXPECT_EQ(lost.requests(), 2u);
    EXPECT_EQ(lost.h.prefs.getInt(core::Pref::REDEEM.key, 0), 1);
}

// ---- Friend gift ----

struct GiftScreen : Screen {
    // The base constructor leaves the withdrawal panel open, so it is closed before the invite
    // button opens the gift panel. The gift tests start from there.
    GiftScreen() : Screen(1000)
    {
        EXPECT_TRUE(tap("Overlay/RedeemPanel/Back"));
        EXPECT_TRUE(tap("Overlay/InviteButton"));
        EXPECT_TRUE(h.find("Overlay/GiftPanel")->activeInHierarchy());
    }
};

TEST(FriendGift, AShortIdSendsNothingAndTwoTapsSendOne)
{
    GiftScreen s;
    for (const char* tooShort : {"", "7", "\xC3\xA9"}) { // "é" is one character in two bytes
        s.type("Overlay/GiftPanel/FriendId", tooShort);
        // The button takes the tap even for a short id; the refusal shows in the request count,
        // which stays 0.
        ASSERT_TRUE(s.tap("Overlay/GiftPanel/Send"));
    }
    EXPECT_EQ(s.h.http.countTo("putGiftFriend.php"), 0u);

    // The answer is held so that the second tap comes while the first gift is still under way; the
    // flag checked at the end stays set for the same reason.
    s.h.http.holdAnswers(true);
    s.type("Overlay/GiftPanel/FriendId", "U7");
    ASSERT_TRUE(s.tap("Overlay/GiftPanel/Send"));
    ASSERT_TRUE(s.tap("Overlay/GiftPanel/Send"));
    ASSERT_EQ(s.h.http.countTo("putGiftFriend.php"), 1u);
    EXPECT_EQ(s.h.http.lastRequestTo("putGiftFriend.php")->field("friend_id"), "U7");
    EXPECT_TRUE(s.h.manager().isGiftProssesing);
}

TEST(FriendGift, AnAcceptedGiftClosesTheOfferARefusedOneChangesNothing)
{
    GiftScreen refused;
    refused.h.http.answer("putGiftFriend.php", FakeHttpClient::json(R"({"error":"true"})"));
    refused.type("Overlay/GiftPanel/FriendId", "U7");
    ASSERT_TRUE(refused.tap("Overlay/GiftPanel/Send"));
    EXPECT_TRUE(refused.h.find("Overlay/GiftPanel")->activeInHierarchy());
    // The fallback 4 makes an unset key and a stored 4 read alike: both mean the offer is still
    // open. An accepted or declined gift stores 5.
    EXPECT_EQ(refused.h.prefs.getInt(core::Pref::PREF_IS_GIFT_FRIEND.key, 4), 4);
    // The flag has to clear after a refusal too, or the player could not try another id.
    EXPECT_FALSE(refused.h.manager().isGiftProssesing);

    GiftScreen s;
    s.h.http.answer("putGiftFriend.php", spine_test::accepted());
    s.type("Overlay/GiftPanel/FriendId", "U7");
    ASSERT_TRUE(s.tap("Overlay/GiftPanel/Send"));
    EXPECT_EQ(s.h.prefs.getInt(core::Pref::PREF_IS_GIFT_FRIEND.key, 4), 5);
    EXPECT_FALSE(s.h.find("Overlay/GiftPanel")->activeInHierarchy());
    EXPECT_FALSE(s.h.find("Overlay/InviteButton")->activeInHierarchy());
}

TEST(FriendGift, DecliningHidesTheOfferUntilTheNextFetchStillReportsItOpen)
{
    GiftScreen s;
    ASSERT_TRUE(s.tap("Overlay/GiftPanel/Cancel"));
    EXPECT_FALSE(s.h.find("Overlay/GiftPanel")->activeInHierarchy());
    EXPECT_FALSE(s.h.find("Overlay/InviteButton")->activeInHierarchy());
    // Declining stores the same 5 as an accepted gift, but sends nothing. The server goes on
    // reporting the offer as open, so the load below brings the button back while the panel stays
    // closed.
    EXPECT_EQ(s.h.prefs.getInt(core::Pref::PREF_IS_GIFT_FRIEND.key, 4), 5);
    s.h.load("NoGame"); // the next scene's fetch: "reffer_code" is still "0"
    s.h.frames(5);
    EXPECT_TRUE(s.h.find("Overlay/InviteButton")->activeInHierarchy());
    EXPECT_FALSE(s.h.find("Overlay/GiftPanel")->activeInHierarchy());
}

// ---- Store links ----

TEST(StoreLinks, RateOpensThisGamesStorePageAndShareSendsTheStoreAddress)
{
    Screen s(1000);
    // Changed after the scene is loaded, so this also shows that the links are built from the
    // settings at the time of the tap.
    s.h.settings.packageId = "com.pillowick.game";
    s.h.settings.storeHost = "play.google.com";
    ASSERT_TRUE(s.tap("Overlay/RedeemPanel/Back"));
    ASSERT_TRUE(s.tap("Overlay/Links/RateButton"));
    ASSERT_EQ(s.h.device.openedUrls().size(), 1u);
    // The rate link is made from the package id alone; the store host appears only in the shared
    // address.
    EXPECT_EQ(s.h.device.openedUrls()[0], "market://details?id=com.pillowick.game");
    // The share goes through the scene's share component.
    ASSERT_TRUE(s.tap("Overlay/InviteButton"));
    ASSERT_TRUE(s.tap("Overlay/GiftPanel/ShareButton"));
    s.h.frames(1);
    ASSERT_EQ(s.h.device.shares().size(), 1u);
    EXPECT_EQ(s.h.device.shares()[0].title, "TITLE");
    EXPECT_EQ(s.h.device.shares()[0].text, "https://play.google.com/store/apps/details?id=com.pillowick.game");
    // The subject is compared exactly, including the space and line break at its end.
    EXPECT_EQ(s.h.device.shares()[0].subject,
        "Hey I am playing this awesome new game called Pillowick, do give it try and enjoy \n");
}

} // namespace
