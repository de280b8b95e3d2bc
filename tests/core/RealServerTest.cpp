// The balance manager against the reference game server over loopback: registration, the first
// fetch, a claim and the knife-hit cost reach the server's account; and the balance survives a busy
// operator and a bad network: gifts and payouts landing between a claim's fetch and its write, late,
// lost and replayed writes, and a ban.

#include "RealServer.h"
#include "SpineHarness.h"

#include "core/BalanceSyncLane.h"
#include "core/Pref.h"
#include "platform/CurlHttpClient.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace {

using spine_test::Fate;
using spine_test::Harness;
using spine_test::ReferenceServer;

// The fixture gives a test its own server and account database, one curl client and a meddling
// client built on top of it. Games made by game() share that meddler, so one plan set through
// meddle() governs the traffic of two games at once. A usual test builds a game, waits until it is
// quiet, claims, waits again, then compares the game's prefs with the account read through
// server->admin().
struct RealServer : ::testing::Test {
    void SetUp() override
    {
        // A skip leaves folder empty and server null, and TearDown still runs after it. Keep
        // TearDown able to cope with both.
        if (!std::filesystem::exists(PILLOWICK_SERVER_BINARY))
            GTEST_SKIP() << "the reference server is not built: " << PILLOWICK_SERVER_BINARY;
        // The process id keeps test processes running side by side off one database. Tests within
        // one process reuse the path, so the removal in TearDown is what gives the next one an
        // account database without old players.
        folder = std::filesystem::temp_directory_path() / ("pillowick-spine-server-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        server = std::make_unique<ReferenceServer>(folder / "accounts.db");
        ASSERT_FALSE(server->url().empty()) << "the server did not say where it listens";
    }
    void TearDown() override
    {
        // The client first: the server would wait for its idle keep-alive connections.
        meddler.reset();
        // The meddler was constructed from *client, so it is destroyed first. The games hold a raw
        // pointer to the meddler, but they are locals of the test body and are gone before
        // TearDown starts.
        client.reset();
        server.reset();
        // With an error code, a folder that cannot be removed does not throw out of the teardown.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Nothing is loaded yet when this returns, so a test can still plant prefs, such as a password
    // or a copied settings set, before it calls load().
    std::unique_ptr<Harness> game(const std::string& deviceId)
    {
        auto harness = std::make_unique<Harness>(deviceId, meddler.get());
        server->serve(harness->settings);
        return harness;
    }
    // Quiet needs three things at once: no request in flight, an idle sync lane and a settled
    // meddler. It says nothing of success, since an exchange that failed ends quiet too, so tests
    // check the outcome separately.
    bool quiet(Harness& h) const
    {
        return h.runtime().http().inFlight() == 0 && !core::BalanceSyncLane::of(h.runtime()).busy() && meddler->settled();
    }
    // A freshly registered player in the wheel scene, every first exchange done.
    std::unique_ptr<Harness> player(const std::string& deviceId)
    {
        // A function that returns a value cannot use ASSERT, so a timeout here is recorded as a
        // failure and the game is returned all the same.
        auto h = game(deviceId);
        h->load("Wheel");
        EXPECT_TRUE(h->framesUntil([&] { return core::Pref::PREF_WHICH_LOGIN.read(h->prefs) == 33 && quiet(*h); }));
        return h;
    }
    // Use this rather than a bare wait on quiet() where the meddler may hold something back:
    // pump() runs before each check, and quiet() asks whether the meddler has settled.
    bool settle(Harness& h)
    {
        return h.framesUntil([&] {
            meddler->pump();
            return quiet(h);
        });
    }
    // The last argument turns parse exceptions off, so output that is not JSON gives a discarded
    // value instead of ending the test with a throw.
    nlohmann::json account(const std::string& deviceId) const
    {
        return nlohmann::json::parse(server->admin({"account", deviceId}), nullptr, false);
    }
    // An account that could not be read gives -1, which no test expects as a balance, so the
    // comparison fails with a visible number.
    int serverCoins(const std::string& deviceId) const
    {
        nlohmann::json found = account(deviceId);
        return found.is_object() ? found["coins"].get<int>() : -1;
    }
    // Fates of the game's requests to one endpoint, in order; deliver once they run out.
    void meddle(std::string endpoint, std::vector<Fate> fates, std::function<void()> before = {})
    {
        // The lambda owns copies of the plan and its position in it. The hook runs just before a
        // fate is used, so what it does on the server comes ahead of that request; once the fates
        // run out neither applies. With one Deliver, for example, the hook runs at the first
        // matching request and not at the second. A new call replaces the earlier plan.
        meddler->decide = [endpoint, fates, before, next = std::size_t {0}](const platform::HttpRequest& request) mutable {
            if (!request.url.ends_with(endpoint) || next >= fates.size())
                return Fate::Deliver;
            if (before)
                before();
            return fates[next++];
        };
    }

    std::filesystem::path folder;
    std::unique_ptr<ReferenceServer> server;
    std::unique_ptr<platform::CurlHttpClient> client = std::make_unique<platform::CurlHttpClient>(
        platform::CurlHttpClient::Options {std::chrono::milliseconds(3000), std::chrono::milliseconds(5000)});
    // Declared after client because its initialiser dereferences client, and members are
    // initialised in declaration order.
    std::unique_ptr<spine_test::MeddlingClient> meddler = std::make_unique<spine_test::MeddlingClient>(*client);
};

TEST_F(RealServer, FreshInstallRegistersThenAClaimReachesTheAccount)
{
    auto first = game("device-0123456789");
    first->load("Wheel");
    // Read before the test has waited for any exchange: the overlay already shows the starting
    // 500.
    EXPECT_EQ(first->text("Overlay/Top/Gold"), "500");
    ASSERT_TRUE(first->framesUntil([&] { return first->prefs.getInt(core::Pref::PREF_WHICH_LOGIN.key, 0) == 33 && quiet(*first); }));
    EXPECT_TRUE(first->manager().isConnection);
    EXPECT_EQ(first->manager().totalGold, 500);
    EXPECT_FALSE(first->prefs.getString(core::Pref::PREF_USER_ID.key, "").empty());

    first->manager().claimRewardGeneral();
    ASSERT_TRUE(first->framesUntil([&] { return quiet(*first); }));
    EXPECT_EQ(first->manager().totalGold, 540);
    // The default of -1 tells a missing key from a claim that was recorded and then cleared to 0.
    EXPECT_EQ(first->prefs.getInt("pending_gold", -1), 0);

    // Another launch of the same device sees the server's balance.
    auto second = game("device-0123456789");
    // A new harness has prefs of its own, so the login value and the password are carried over by
    // hand. The balance is not, so the 540 below has to come from the server.
    second->prefs.setInt(core::Pref::PREF_WHICH_LOGIN.key, 33);
    second->prefs.setString(core::Pref::PREF_DEVICE_PASSWORD.key, first->prefs.getString(core::Pref::PREF_DEVICE_PASSWORD.key, ""));
    second->load("Wheel");
    ASSERT_TRUE(second->framesUntil([&] { return quiet(*second); }));
    EXPECT_EQ(second->manager().totalGold, 540);
}

TEST_F(RealServer, KnifeHitCostReachesTheAccount)
{
    auto h = game("device-knife-000001");
    h->load("Knife");
    ASSERT_TRUE(h->framesUntil([&] { return h->prefs.getInt(core::Pref::PREF_WHICH_LOGIN.key, 0) == 33 && quiet(*h); }));
    spine_test::KnifeController::ins()->startEntry();
    ASSERT_TRUE(h->framesUntil([&] { return quiet(*h); }));
    // Syncs once more before the balance is read: 500 less the cost of 3 is 497.
    h->manager().startSync(false, false, 0);
    ASSERT_TRUE(h->framesUntil([&] { return quiet(*h); }));
    EXPECT_EQ(h->manager().totalGold, 497);
}

TEST_F(RealServer, AWrongPasswordIsRefusedAndTheBalanceStaysLocal)
{
    auto owner = game("device-owner-000001");
    owner->load("Wheel");
    ASSERT_TRUE(owner->framesUntil([&] { return owner->prefs.getInt(core::Pref::PREF_WHICH_LOGIN.key, 0) == 33 && quiet(*owner); }));

    auto intruder = game("device-owner-000001");
    intruder->prefs.setInt(core::Pref::PREF_WHICH_LOGIN.key, 33);
    intruder->prefs.setString(core::Pref::PREF_DEVICE_PASSWORD.key, "WrongPassword123");
    // 777 differs from the account's 500, so a fetch accepted by mistake would show in the
    // balance.
    intruder->prefs.setInt(core::Pref::PREF_COINS.key, 777);
    intruder->load("Wheel");
    ASSERT_TRUE(intruder->framesUntil([&] { return quiet(*intruder); }));
    EXPECT_FALSE(intruder->manager().isConnection);
    EXPECT_EQ(intruder->manager().totalGold, 777);
}

TEST_F(RealServer, AGiftAndAPayoutApprovalBetweenAClaimsFetchAndItsWriteBothSurviveAndTheClaimIsPaidOnce)
{
    const std::string device = "device-busy-0000001";
    ASSERT_FALSE(server->admin({"set", "exchange_new", "0.01"}).empty()); // $1 is 100 coins
    auto h = player(device);
    ASSERT_EQ(serverCoins(device), 500);
    // The payout has to be waiting on the server before the claim starts, so that the hook below
    // has something to approve. One dollar at a rate of 0.01 is 100 coins.
    platform::HttpResponse payout = server->post("putRedeemRequest.php",
        {{"device_id", device}, {"device_password", core::Pref::PREF_DEVICE_PASSWORD.read(h->prefs)},
            {"paypal_email", "player@example.com"}, {"exchange_rate", "0.01"}, {"coins", "100"}, {"payment_method", "1"},
            {"cash", "1"}});
    ASSERT_NE(payout.body.find(R"("error":"false")"), std::string::npos) << payout.body;
    const std::string userId = core::Pref::PREF_USER_ID.read(h->prefs);
    int approved = 0;
    // The hook fires when the claim's write is about to leave, after its fetch saw 500. A failed
    // ASSERT inside leaves just the lambda; approved then stays 0 and the check on 100 fails.
    meddle("putCoins.php", {Fate::Deliver}, [&] {
        ASSERT_TRUE(server->giveFriendGift(userId));
        approved = server->approvePendingPayouts();
    });

    h->manager().claimRewardGeneral();
    ASSERT_TRUE(settle(*h));
    EXPECT_EQ(approved, 100);
    // The sum is 1440. Storing the claim's own view of 500 + 40 would have wiped out both the gift
    // and the payout.
    EXPECT_EQ(serverCoins(device), 500 + 40 + 1000 - 100);
    EXPECT_EQ(h->manager().totalGold, 1440);
    EXPECT_EQ(h->prefs.getInt("pending_gold", -1), 0);
    // An empty string means the list of writes was emptied; "?" would mean the key is not there.
    EXPECT_EQ(h->prefs.getString("pending_writes", "?"), "");
}

TEST_F(RealServer, AWriteArrivingLateAfterANewerOneIsRefusedByTheRevisionAndNothingIsLost)
{
    const std::string device = "device-late-0000001";
    auto h = player(device);
    meddle("putCoins.php", {Fate::Late});
    h->manager().claimRewardGeneral(); // its write times out on the way, and lands after the next
    ASSERT_TRUE(settle(*h));
    // A write without an answer keeps its 40 coins pending, so the next claim has 80 to deliver.
    EXPECT_EQ(h->prefs.getInt("pending_gold", -1), 40);
    h->manager().claimRewardGeneral();
    ASSERT_TRUE(settle(*h));
    // 500 + 40 + 40, delivered by the second write alone, which is why the revision below is 1 and
    // not 2.
    EXPECT_EQ(serverCoins(device), 580);
    EXPECT_EQ(account(device)["coins_rev"], 1) << "the late write was not applied";
    EXPECT_EQ(h->prefs.getInt("pending_gold", -1), 0);
    h->manager().startSync(false, false, 0);
    ASSERT_TRUE(settle(*h));
    EXPECT_EQ(h->manager().totalGold, 580);
}

TEST_F(RealServer, ALostAnswerFollowedByAGiftIsPaidOnce)
{
    const std::string device = "device-lost-0000001";
    auto h = player(device);
    meddle("putCoins.php", {Fate::LoseAnswer});
    h->manager().claimRewardGeneral();
    ASSERT_TRUE(settle(*h));
    ASSERT_EQ(serverCoins(device), 540);
    EXPECT_EQ(h->prefs.getInt("pending_gold", -1), 40) << "the game cannot know the write landed";
    ASSERT_TRUE(server->giveFriendGift(core::Pref::PREF_USER_ID.read(h->prefs)));

    // The fetch shows that the first write landed, so the pending 40 is dropped rather than sent
    // again. The account ends at 540 + 1000 = 1540; a second payment would make it 1580.
    h->load("Slots"); // the next fetch tells
    ASSERT_TRUE(settle(*h));
    EXPECT_EQ(serverCoins(device), 1540);
    EXPECT_EQ(h->prefs.getInt("pending_gold", -1), 0);
    h->frames(40);
    EXPECT_EQ(h->manager().totalGold, 1540);
}

TEST_F(RealServer, AWriteReplayedWithTheSameIdChangesNothing)
{
    const std::string device = "device-replay-00001";
    auto h = player(device);
    platform::HttpRequest written;
    meddler->decide = [&](const platform::HttpRequest& request) {
        // Keeps the latest write in full, so the replay below carries the same form fields, its id
        // among them.
        if (request.url.ends_with("putCoins.php"))
            written = request;
        return Fate::Deliver;
    };
    h->manager().claimRewardGeneral();
    ASSERT_TRUE(settle(*h));
    ASSERT_EQ(serverCoins(device), 540);
    ASSERT_TRUE(server->giveFriendGift(core::Pref::PREF_USER_ID.read(h->prefs)));
    nlohmann::json before = account(device);

    // The server answers a repeated write as accepted, yet leaves coins, revision and write id as
    // they were: 540 + 1000 stays 1540.
    platform::HttpResponse replay = server->post("putCoins.php", written.form);
    EXPECT_NE(replay.body.find(R"("error":"false")"), std::string::npos) << replay.body;
    nlohmann::json after = account(device);
    EXPECT_EQ(after["coins"], 1540);
    EXPECT_EQ(after["coins_rev"], before["coins_rev"]);
    EXPECT_EQ(after["write_id"], before["write_id"]);
}

TEST_F(RealServer, ABannedAccountsRefusedClaimIsNotPaidAfterTheUnban)
{
    const std::string device = "device-banned-00001";
    auto h = player(device);
    ASSERT_FALSE(server->admin({"ban", device}).empty());
    h->manager().claimRewardGeneral();
    ASSERT_TRUE(settle(*h));
    // A refusal clears the claim, unlike a lost or late write, which keeps its coins pending for
    // another try. Were it kept, the claim after the unban would bring the account to 580 instead
    // of 540.
    EXPECT_EQ(h->prefs.getInt("pending_gold", -1), 0);
    ASSERT_FALSE(server->admin({"unban", device}).empty());

    h->load("Wheel");
    h->manager().claimRewardGeneral();
    ASSERT_TRUE(settle(*h));
    h->frames(40);
    EXPECT_EQ(serverCoins(device), 540) << "only the claim after the unban is paid";
    EXPECT_EQ(h->manager().totalGold, 540);
}

} // namespace

namespace {

TEST_F(RealServer, SettingsMovedToAnotherDeviceRegisterItAfreshAndKeepItsPendingCoins)
{
    auto first = player("device-moved-from-01");
    meddle("putCoins.php", {Fate::Drop});
    first->manager().claimRewardGeneral(); // never reaches the server
    ASSERT_TRUE(settle(*first));
    ASSERT_EQ(core::Pref::PENDING_GOLD.read(first->prefs), 40);

    auto moved = game("device-moved-to-0002");
    // The copy brings along the old device's password and user id as well as the 40 pending coins;
    // the device id is the one thing that differs.
    spine_test::copySettings(first->prefs.all(), moved->prefs);
    moved->load("Wheel");
    // The copied prefs already held 33, so this wait alone does not prove a new registration. The
    // changed password and user id below do.
    ASSERT_TRUE(moved->framesUntil([&] { return core::Pref::PREF_WHICH_LOGIN.read(moved->prefs) == 33 && quiet(*moved); }));
    ASSERT_TRUE(settle(*moved));
    EXPECT_NE(core::Pref::PREF_DEVICE_PASSWORD.read(moved->prefs), core::Pref::PREF_DEVICE_PASSWORD.read(first->prefs));
    EXPECT_EQ(serverCoins("device-moved-to-0002"), 540) << "a new account with the pending claim";
    EXPECT_EQ(serverCoins("device-moved-from-01"), 500);
    EXPECT_EQ(core::Pref::PENDING_GOLD.read(moved->prefs), 0);
    EXPECT_NE(core::Pref::PREF_USER_ID.read(moved->prefs), core::Pref::PREF_USER_ID.read(first->prefs));
}

} // namespace
