// The web console through real HTTP on 127.0.0.1: who gets in, what every action needs, what it
// changes (through the same store as the game's endpoints), and what a page may show.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <regex>

#include "ConsoleHarness.h"

namespace pillowick::server::testing {
namespace {

const Device kPlayer{"0f1e2d3c4b5a6978", "PwPx0f1e2d3cSfx1"};
constexpr const char* kOperator = "alice";
constexpr const char* kPassword = "correct horse battery";

// Plays both sides of one store: browsers act on the console while `client` acts as the game, so a
// change made on one side is checked from the other. `harness` is declared before `client`, which
// is made from its server.
class WebConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.addOperator(kOperator, kPassword);
    ASSERT_EQ(client.registerDevice(kPlayer).body, "false");
    // Enough for one payout of 100000 coins, with 50000 left over.
    ASSERT_TRUE(client.putCoins(kPlayer, 150000).accepted());
  }

  // A pending payout of $1 (100000 coins at the default rate); its id.
  std::int64_t requestPayout(const Device& device, const std::string& account) {
    const Answer answer = client.post("putRedeemRequest.php",
                                      withIdentity(device, {{"paypal_email", account},
                                                            {"exchange_rate", "100"},
                                                            {"coins", "100000"},
                                                            {"payment_method", "1"},
                                                            {"cash", "1"}}));
    EXPECT_TRUE(answer.accepted()) << answer.body;
    // Takes the last payout in the list as the one just requested, so requests must not run side
    // by side.
    return store().payouts().list().back().id;
  }
  ConsoleBrowser loggedIn(const char* name = kOperator, const char* password = kPassword) {
    ConsoleBrowser browser(harness.port());
    const ConsoleAnswer answer = browser.logIn(name, password);
    EXPECT_EQ(answer.status, 303);
    EXPECT_EQ(answer.location, "/payouts");
    // Fetches a page that carries the session's CSRF token, which later posts from this browser
    // send along.
    browser.get("/payouts");
    return browser;
  }
  GameStore& store() { return harness.game().store(); }
  // The audit log less the operators added by the test itself.
  std::vector<AuditEntry> actions() {
    auto entries = store().audit().recent(100);
    // `SetUp` adds an operator through the store, and that leaves an entry of its own, which would
    // upset the counts in the tests.
    std::erase_if(entries, [](const AuditEntry& entry) { return entry.action == "add operator"; });
    return entries;
  }
  std::string coins() { return client.getCoins(kPlayer).value("coins"); }

  ConsoleHarness harness;
  GameClient client = harness.game().client();
};

// Every page and action, with the fields it takes.
struct Route {
  std::string method;
  std::string path;
  httplib::Params fields;
};

// The fields are valid and the payout exists, so a request that got past the login check would
// really change something and be noticed. The list is kept by hand: a new page is covered only
// once it is added here.
std::vector<Route> everyRoute(std::int64_t payoutId) {
  const std::string id = std::to_string(payoutId);
  return {
      {"GET", "/", {}},
      {"GET", "/payouts", {}},
      {"GET", "/payouts/confirm?id=" + id + "&decision=approve", {}},
      {"GET", "/accounts?q=0f1e", {}},
      {"GET", "/account?device=0f1e2d3c4b5a6978", {}},
      {"GET", "/settings", {}},
      {"GET", "/statistics", {}},
      {"GET", "/audit", {}},
      {"POST", "/payouts/decide", {{"id", id}, {"decision", "approve"}}},
      {"POST", "/account/ban", {{"device", kPlayer.id}, {"banned", "1"}}},
      {"POST", "/account/correct", {{"device", kPlayer.id}, {"delta", "5"}, {"reason", "x"}}},
      {"POST", "/settings", {{"name", "exchange_new"}, {"value", "0.5"}}},
      {"POST", "/logout", {}},
  };
}

TEST_F(WebConsoleTest, AnAnonymousRequestIsSentToTheLoginPageAndChangesNothing) {
  const std::int64_t payout = requestPayout(kPlayer, "player@example.com");
  // Kept for comparison, as one of the routes tries to set this value to 0.5.
  const std::string settingsBefore = store().settings().read().text("exchange_new");
  for (const bool staleCookie : {false, true}) {
    // Without a cookie, or with the id and CSRF token of a session that has ended.
    ConsoleBrowser anonymous = staleCookie ? loggedIn() : ConsoleBrowser(harness.port());
    if (staleCookie) {
      // Logs out through a copy, so whatever that answer does to the cookies happens in the copy.
      // `anonymous` goes on sending the cookie and token of the session that has just ended.
      ASSERT_EQ(ConsoleBrowser(anonymous).post("/logout", {}).location, "/login");
    }
    for (const Route& route : everyRoute(payout)) {
      const ConsoleAnswer answer =
          route.method == "GET"
              ? anonymous.get(route.path)
              : anonymous.post(route.path, route.fields, /*withCsrf=*/staleCookie);
      EXPECT_EQ(answer.status, 303) << route.method << ' ' << route.path;
      EXPECT_EQ(answer.location, "/login") << route.method << ' ' << route.path;
      // The answer to a stranger must not show account data, even in the body of a redirect.
      EXPECT_EQ(answer.body.find(kPlayer.id), std::string::npos) << route.path;
    }
  }
  // One check for each kind of change the routes attempt: the payout, the balance, the ban, the
  // setting and the audit log.
  EXPECT_EQ(store().payouts().list().back().state, "pending");
  EXPECT_EQ(coins(), "150000");
  EXPECT_EQ(client.getCoins(kPlayer).value("is_ban"), "0");
  EXPECT_EQ(store().settings().read().text("exchange_new"), settingsBefore);
  EXPECT_TRUE(actions().empty());
}

TEST_F(WebConsoleTest, AFormWithoutTheSessionsCsrfTokenIsRefused) {
  ConsoleBrowser browser = loggedIn();
  // A second session of the same operator, so the tokens differ by session alone.
  ConsoleBrowser other = loggedIn();
  const httplib::Params ban{{"device", kPlayer.id}, {"banned", "1"}};
  EXPECT_EQ(browser.post("/account/ban", ban, false).status, 403);
  httplib::Params foreignToken = ban;
  foreignToken.emplace("csrf", other.csrfToken());
  // The other session's token is already among the fields; `false` keeps this browser from adding
  // its own, valid one next to it.
  EXPECT_EQ(browser.post("/account/ban", foreignToken, false).status, 403);
  EXPECT_EQ(client.getCoins(kPlayer).value("is_ban"), "0");

  const ConsoleAnswer done = browser.post("/account/ban", ban);
  EXPECT_EQ(done.status, 303);
  EXPECT_EQ(client.getCoins(kPlayer).value("is_ban"), "1");
  const auto audit = actions();
  // The two refused posts left no entry, so the log holds only the ban that was carried out.
  ASSERT_EQ(audit.size(), 1u);
  EXPECT_EQ(audit[0].operatorName, kOperator);
  EXPECT_EQ(audit[0].action, "ban");
  EXPECT_EQ(audit[0].subject, kPlayer.id);
  EXPECT_EQ(audit[0].before, "not banned");
  EXPECT_EQ(audit[0].after, "banned");
}

TEST_F(WebConsoleTest, SessionsEndWhenIdleAtLogoutAndWhenTheirOperatorIsRemoved) {
  ConsoleBrowser idle = loggedIn();
  // With a timeout of 600 seconds, 599 idle seconds are still within it, and the request that
  // follows starts the count again.
  harness.game().clock().advance(ConsoleHarness::kSessionTimeout - std::chrono::seconds(1));
  EXPECT_EQ(idle.get("/payouts").status, 200) << "a request keeps the session alive";
  // A full 600 seconds since that last request: the session ends on reaching the timeout, not just
  // after it.
  harness.game().clock().advance(ConsoleHarness::kSessionTimeout);
  ConsoleAnswer stale = idle.get("/payouts");
  EXPECT_EQ(stale.status, 303);
  EXPECT_EQ(stale.location, "/login");

  ConsoleBrowser leaving = loggedIn();
  EXPECT_EQ(leaving.post("/logout", {}).location, "/login");
  EXPECT_EQ(leaving.get("/payouts").location, "/login");

  ConsoleBrowser removed = loggedIn();
  // The session is well within its time here, so only the removal of its operator can end it.
  ASSERT_EQ(store().operators().remove(kOperator), OperatorChange::Done);
  EXPECT_EQ(removed.get("/payouts").location, "/login");
}

TEST_F(WebConsoleTest, AWrongPasswordAndAnUnknownOperatorGetTheSameAnswer) {
  harness.addOperator("bob", "another long password");
  std::vector<std::string> answers;
  for (const char* name : {"bob", "nobody"}) {
    const ConsoleAnswer answer = ConsoleBrowser(harness.port()).logIn(name, "not the password");
    EXPECT_EQ(answer.status, 401);
    // Each login page carries a token of 64 hex digits that differs from page to page. It is
    // masked so that the rest of the two pages can be compared exactly.
    answers.push_back(std::regex_replace(answer.body, std::regex("[0-9a-f]{64}"), "TOKEN"));
  }
  EXPECT_EQ(answers[0], answers[1]);
  EXPECT_NE(answers[0].find("Wrong operator name or password."), std::string::npos);
}

// At the server's own work factor: a password check skipped for an unknown name would take a
// small fraction of the time of one that ran. The two kinds of check take turns, so a machine that
// gets busier slows both alike.
TEST(OperatorLoginTimeTest, AWrongPasswordTakesAsLongAsAnUnknownOperator) {
  // Uses a store of its own instead of the harness, because the iteration count of the password
  // hash is set when the store is opened.
  TempDirectory directory;
  FakeClock clock;
  GameStore store(StoreAddress::sqliteFile(directory.path() / "timing.db"), clock,
                  GameStoreOptions{2, PasswordHasher::kDefaultIterations});
  ASSERT_EQ(store.operators().add("bob", "another long password"), OperatorChange::Done);
  const auto timeCheck = [&](const char* name) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(store.operators().verify(name, "not the password"));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  std::vector<double> wrongPassword;
  std::vector<double> unknownOperator;
  for (int i = 0; i < 5; ++i) {
    wrongPassword.push_back(timeCheck("bob"));
    unknownOperator.push_back(timeCheck("nobody"));
  }
  // The median of five is the third in order, so one or two runs slowed by the machine do not
  // decide the result.
  const auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  // Each median must be less than twice the other. With 100 ms for a wrong password and 2 ms for
  // an unknown name, the second check would fail.
  EXPECT_LT(median(wrongPassword), median(unknownOperator) * 2);
  EXPECT_LT(median(unknownOperator), median(wrongPassword) * 2);
}

TEST_F(WebConsoleTest, SessionCookiesAreHttpOnlyStrictAndSecureBehindTls) {
  for (const bool behindTls : {false, true}) {
    // A plain client, since `ConsoleBrowser` does not hand out the response headers that are
    // checked here.
    httplib::Client http("127.0.0.1", harness.port());
    httplib::Headers headers;
    if (behindTls) {
      // This is how a proxy that ends TLS tells the console that the browser's side is encrypted;
      // the connection made here is plain HTTP in both rounds.
      headers.emplace("X-Forwarded-Proto", "https");
    }
    const auto form = http.Get("/login", headers);
    ASSERT_TRUE(form);
    const std::string loginCookie = form->get_header_value("Set-Cookie");
    // The token is the first 64 characters after the equals sign. The login needs it twice, as the
    // cookie and as the form field.
    const std::string token = loginCookie.substr(loginCookie.find('=') + 1, 64);
    headers.emplace("Cookie", "pillowick_login=" + token);
    const auto answer = http.Post(
        "/login", headers,
        httplib::Params{{"login_token", token}, {"name", kOperator}, {"password", kPassword}});
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 303);
    // Index 0 picks the first Set-Cookie header, which has to be the session's.
    const std::string session = answer->get_header_value("Set-Cookie", 0);
    EXPECT_EQ(session.rfind("pillowick_session=", 0), 0u) << session;
    EXPECT_NE(session.find("; HttpOnly; SameSite=Strict"), std::string::npos) << session;
    // Compares presence with `behindTls`, so the attribute is required behind TLS and forbidden
    // without it: a browser would not send a Secure cookie back over plain HTTP to an ordinary
    // host.
    EXPECT_EQ(session.find("; Secure") != std::string::npos, behindTls) << session;
    EXPECT_NE(answer->get_header_value("Content-Security-Policy").find("default-src 'none'"),
              std::string::npos);
  }
}

TEST_F(WebConsoleTest, FailedLoginsAreLimitedPerOperatorName) {
  for (std::size_t i = 0; i < console::LoginThrottle::kMaxFailures; ++i) {
    // Each attempt comes from a new browser without cookies, so the failures cannot be counted by
    // session.
    EXPECT_EQ(ConsoleBrowser(harness.port()).logIn(kOperator, "wrong password").status, 401);
  }
  EXPECT_EQ(ConsoleBrowser(harness.port()).logIn(kOperator, kPassword).status, 429)
      << "the right password is not even checked now";
  // Once the whole window has passed, the old failures no longer count and the right password
  // works again.
  harness.game().clock().advance(console::LoginThrottle::kWindow);
  EXPECT_EQ(ConsoleBrowser(harness.port()).logIn(kOperator, kPassword).status, 303);
}

TEST_F(WebConsoleTest, TwoOperatorsApprovingAtOnceDeductOnce) {
  harness.addOperator("bob", "another long password");
  const std::int64_t payout = requestPayout(kPlayer, "player@example.com");
  ConsoleBrowser alice = loggedIn();
  ConsoleBrowser bob = loggedIn("bob", "another long password");
  const httplib::Params approve{{"id", std::to_string(payout)}, {"decision", "approve"}};
  std::vector<std::future<ConsoleAnswer>> clicks;
  // Each operator clicks twice, which covers a double click as well as two people deciding at the
  // same time.
  for (ConsoleBrowser* browser : {&alice, &alice, &bob, &bob}) {
    clicks.push_back(std::async(std::launch::async, [browser, approve] {
      // Every thread works on its own connection with the shared session's cookies; the original
      // browser is only read, so two threads may copy it at once.
      ConsoleBrowser copy = *browser;
      return copy.post("/payouts/decide", approve);
    }));
  }
  for (auto& click : clicks) {
    // The clicks that came too late are redirected as well; they learn of it from a message on the
    // next page, not from the status.
    EXPECT_EQ(click.get().status, 303);
  }
  // One deduction: 150000 - 100000. A second would not be covered by the 50000 left.
  EXPECT_EQ(coins(), "50000");
  EXPECT_EQ(client.getCoins(kPlayer).value("redeem"), "0");
  const auto audit = actions();
  ASSERT_EQ(audit.size(), 1u);
  EXPECT_EQ(audit[0].before, "pending, coins 150000");
  EXPECT_EQ(audit[0].after, "approved, coins 50000");
  // Which session wins is not fixed, and the winner's page may show its success instead, so the
  // message is looked for on both pages together.
  const std::string queue = alice.get("/payouts").body + bob.get("/payouts").body;
  EXPECT_NE(queue.find("was already decided"), std::string::npos);
}

TEST_F(WebConsoleTest, ACoinCorrectionNeedsItsReasonAndBumpsTheRevision) {
  ConsoleBrowser browser = loggedIn();
  // The revision before any correction; it serves below both to count the changes and to play a
  // game that is out of date.
  const std::string revision = client.getCoins(kPlayer).value("coins_rev");
  const auto correct = [&](const char* delta, const char* reason) {
    return browser.post("/account/correct",
                        {{"device", kPlayer.id}, {"delta", delta}, {"reason", reason}});
  };
  // Three refusals: no reason given, one coin more than the balance of 150000, and a number with
  // letters after it.
  correct("500", "");
  correct("-150001", "too much");
  correct("12abc", "not a number");
  EXPECT_EQ(coins(), "150000");
  // A refused correction must not move the revision either, or the game's next write would be
  // turned down for nothing.
  EXPECT_EQ(client.getCoins(kPlayer).value("coins_rev"), revision);

  EXPECT_EQ(correct("-50000", "refund of a duplicated claim").location,
            "/account?device=0f1e2d3c4b5a6978");
  EXPECT_EQ(coins(), "100000");
  // Exactly one step, so the three refusals before it did not count.
  EXPECT_EQ(client.getCoins(kPlayer).value("coins_rev"), std::to_string(std::stoi(revision) + 1));
  const std::string page = browser.get("/account?device=0f1e2d3c4b5a6978").body;
  EXPECT_NE(page.find("The balance was corrected by -50,000 coins."), std::string::npos);
  EXPECT_NE(page.find(R"(id="balance">100,000 coins)"), std::string::npos);
  const auto audit = actions();
  ASSERT_EQ(audit.size(), 1u);
  EXPECT_EQ(audit[0].action, "correct coins -50000: refund of a duplicated claim");
  EXPECT_EQ(audit[0].after, "coins 100000 (revision " + std::to_string(std::stoi(revision) + 1) + ")");
  // A game write computed from the balance before the correction no longer applies.
  const Answer late = client.post("putCoins.php", withIdentity(kPlayer, {{"coins", "150100"},
                                                                         {"coins_rev", revision}}));
  // The write still names the old revision. Had it been accepted, its 150100 coins would have
  // wiped out the correction of -50000.
  EXPECT_EQ(late.value("message"), "balance changed");
}

TEST_F(WebConsoleTest, SettingsAreCheckedAsOnTheCommandLineAndReachTheGame) {
  ConsoleBrowser browser = loggedIn();
  for (const char* bad : {"abc", "0", "-1", "1e13"}) {
    // The answer to the post is not looked at: the refusal shows up as a message on the page
    // fetched next.
    browser.post("/settings", {{"name", "exchange_new"}, {"value", bad}});
    EXPECT_NE(browser.get("/settings").body.find("Not saved: exchange_new takes a decimal number"),
              std::string::npos)
        << bad;
  }
  browser.post("/settings", {{"name", "no_such_setting"}, {"value", "1"}});
  // None of the five refused values, the unknown name included, may leave an entry in the audit
  // log.
  EXPECT_TRUE(actions().empty());

  browser.post("/settings", {{"name", "exchange_new"}, {"value", "0.00002"}});
  EXPECT_EQ(client.post("getExRateAdv.php", {}).value("exchange_new"), "0.00002");
  const std::string page = browser.get("/settings").body;
  // The preview follows from the new rate: 1000 coins at 0.00002 make $0.02.
  EXPECT_NE(page.find(R"(<strong id="preview-now">$0.02</strong>)"), std::string::npos);
  const auto audit = actions();
  ASSERT_EQ(audit.size(), 1u);
  EXPECT_EQ(audit[0].before, "0.00001");
  EXPECT_EQ(audit[0].after, "0.00002");
}

TEST_F(WebConsoleTest, MarkupInAccountFieldsIsEscapedOnEveryPage) {
  const std::string markup = "<img src=x onerror=alert(1)>";
  // The id holds a tag, both kinds of quotes and an ampersand, so it would break out of an
  // attribute as well as out of text.
  const Device hostile{"<b>dev</b>\"'&", "PwPxhostileSfx01"};
  ASSERT_EQ(client.registerDevice(hostile).body, "false");
  ASSERT_TRUE(client.putCoins(hostile, 150000).accepted());
  // The markup goes in as the PayPal account, a field the player fills in and the payout pages
  // show.
  const std::int64_t payout = requestPayout(hostile, markup);
  const std::string friendId = "<script>alert(2)</script>";
  client.post("putGiftFriend.php", withIdentity(hostile, {{"friend_id", friendId}}));

  ConsoleBrowser browser = loggedIn();
  browser.post("/account/correct",
               {{"device", hostile.id}, {"delta", "1"}, {"reason", "<i>reason</i>"}});
  // The hostile device id, percent-encoded so that it survives as one query parameter.
  const std::string encodedDevice = "%3Cb%3Edev%3C%2Fb%3E%22%27%26";
  for (const std::string& path :
       {std::string("/payouts"), "/payouts/confirm?id=" + std::to_string(payout) + "&decision=refuse",
        std::string("/accounts?q=%3C"), "/account?device=" + encodedDevice,
        std::string("/audit"), std::string("/statistics"), std::string("/settings")}) {
    const ConsoleAnswer answer = browser.get(path);
    EXPECT_EQ(answer.status, 200) << path;
    // Besides the complete values, a lone "<b>" is looked for, to catch a page that shows only
    // part of the id.
    for (const std::string& raw : {markup, hostile.id, friendId, std::string("<i>reason</i>"),
                                   std::string("<b>")}) {
      EXPECT_EQ(answer.body.find(raw), std::string::npos) << path << " shows " << raw;
    }
    // Neither the device's password nor a stored hash may be on a page, in any form.
    EXPECT_EQ(answer.body.find(hostile.password), std::string::npos) << path;
    EXPECT_EQ(answer.body.find("pbkdf2"), std::string::npos) << path;
  }
  // The checks above would also pass if the pages left the values out; these two make sure that
  // they are shown, escaped.
  EXPECT_NE(browser.get("/payouts").body.find("&lt;img src=x onerror=alert(1)&gt;"),
            std::string::npos);
  EXPECT_NE(browser.get("/account?device=" + encodedDevice).body.find("&lt;b&gt;dev&lt;/b&gt;&quot;&#39;&amp;"),
            std::string::npos);
}

TEST_F(WebConsoleTest, TheAccountPageShowsPayoutsAndRecentBalanceChanges) {
  const std::int64_t payout = requestPayout(kPlayer, "player@example.com");
  ConsoleBrowser browser = loggedIn();
  // A refusal, so the coins stay with the player and the page has a decided payout to show.
  browser.post("/payouts/decide", {{"id", std::to_string(payout)}, {"decision", "refuse"}});
  const std::string page = browser.get("/account?device=0f1e2d3c4b5a6978").body;
  EXPECT_NE(page.find("player@example.com"), std::string::npos);
  EXPECT_NE(page.find(R"(<span class="state refused">refused</span>)"), std::string::npos);
  EXPECT_NE(page.find("the last payout was refused"), std::string::npos);
  // The registration's 500 coins, then the balance write of 150000.
  EXPECT_NE(page.find(R"(<td class="number">1</td><td class="number">500</td><td class="number">150,000</td>)"),
            std::string::npos);
  // An unknown device gets a 404, not an empty account page.
  EXPECT_EQ(browser.get("/account?device=unknown").status, 404);
}

}  // namespace
}  // namespace pillowick::server::testing
