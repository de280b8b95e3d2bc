// The balance syncs of the game run one at a time and never lose or repeat earned coins: two quick
// claims, lost answers, failed fetches and scene changes in the middle of a claim sync. The server
// here is a model that answers each held request from its balance at that moment.

#include "SpineHarness.h"

#include "core/BalanceSyncLane.h"
#include "core/Pref.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using spine_test::Harness;
using spine_test::ModelServer;

// Each test claims coins, then decides frame by frame which held requests get an answer.
// `frames(n, server)` lets the model server answer, while `frames(n)` leaves requests hanging. The
// constructor registers the device, loads the Wheel scene and runs its first sync to the end, so a
// test starts at a settled 1000 coins, and one claim adds 40. The checks compare the server's
// balance, the gold still pending in the settings and the number of requests sent.
struct SyncFixture : ::testing::Test {
    SyncFixture()
    {
        h.registerDevice();
        h.http.holdAnswers(true);
        h.load("Wheel");
        h.frames(3, server);
    }
    // The default of -1 tells a key that was never written apart from a stored 0, which means that
    // nothing is left to deliver.
    int pendingGold() { return h.prefs.getInt("pending_gold", -1); }
    core::BalanceSyncLane& lane() { return core::BalanceSyncLane::of(h.runtime()); }

    Harness h;
    ModelServer server;
};

// The balance on the device takes both claims at once, 1000 + 40 + 40 = 1080, while their syncs
// queue. The ad reports stay separate: two of 40, not one of 80.
TEST_F(SyncFixture, TwoQuickClaimsBothReachTheServer)
{
    ASSERT_EQ(h.manager().totalGold, 1000);
    h.manager().claimRewardGeneral();
    h.manager().claimRewardGeneral();
    EXPECT_EQ(h.manager().totalGold, 1080);
    h.frames(12, server);
    EXPECT_EQ(server.balance, 1080);
    // Two overlapping syncs could both fetch 1000 and both write 1040, which would lose one claim.
    EXPECT_EQ(server.balanceRequestsAtOnce, 1);
    EXPECT_EQ(pendingGold(), 0);
    auto reports = h.requestsTo("putAdAdv.php");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].field("coins"), "40");
    EXPECT_EQ(reports[1].field("coins"), "40");
    // The extra frames would expose a late answer or a count-up that ends on an older balance.
    h.frames(40, server);
    EXPECT_EQ(h.manager().totalGold, 1080);
    EXPECT_EQ(h.prefs.getInt(core::Pref::PREF_COINS.key, 0), 1080);
}

TEST_F(SyncFixture, ASyncWaitsUntilTheWriteBeforeItIsAnswered)
{
    h.manager().claimRewardGeneral();
    h.frames(1, server); // the claim's fetch is answered; its write is now held
    ASSERT_EQ(h.http.countTo("putCoins.php"), 1u);
    std::size_t fetches = h.http.countTo("getCoins.php");
    h.manager().startSync(false, false, 0);
    // Without the server argument the write stays unanswered, so the new sync has to stay in the
    // lane.
    h.frames(1);
    EXPECT_EQ(h.http.countTo("getCoins.php"), fetches) << "a fetch went out while a write was in flight";
    EXPECT_EQ(lane().waiting(), 1u);
    h.frames(3, server);
    EXPECT_EQ(h.http.countTo("getCoins.php"), fetches + 1);
    // The second sync carries no claim of its own, so 1040 also shows that the 40 were not added
    // again.
    EXPECT_EQ(server.balance, 1040);
}

// A write carries the whole new balance, not the difference, so without a fetched balance none can
// be sent. The 40 stay in `pending_gold` until a later fetch gives a balance to add them to.
TEST_F(SyncFixture, FailedClaimSyncIsDeliveredByTheNextFetchAndOnlyOnce)
{
    h.http.holdAnswers(false);
    h.http.answer("getCoins.php", platform::FakeHttpClient::transportFailure());
    h.manager().claimRewardGeneral();
    h.frames(2);
    EXPECT_EQ(h.http.countTo("putCoins.php"), 0u);
    EXPECT_EQ(pendingGold(), 40);
    EXPECT_EQ(h.manager().totalGold, 1040);

    h.http.holdAnswers(true);
    h.load("Wheel"); // its creation fetch is not a claim, yet it must not take the 40 back
    h.frames(6, server);
    EXPECT_EQ(server.balance, 1040);
    EXPECT_EQ(pendingGold(), 0);
    h.frames(40, server);
    EXPECT_EQ(h.manager().totalGold, 1040);
    EXPECT_EQ(h.text("Overlay/Top/Gold"), "1040");

    // A further load fetches again, but nothing is pending now, so the count of writes stays at
    // one.
    h.load("Wheel");
    h.frames(6, server);
    EXPECT_EQ(server.balance, 1040);
    EXPECT_EQ(h.http.countTo("putCoins.php"), 1u);
}

// The device cannot know whether the write landed, so it keeps both the 40 and a record of the
// write. The next fetch settles the question: the server already holds 1040, and adding the 40
// again would make 1080.
TEST_F(SyncFixture, LostAnswerOfAWriteThatLandedIsNotDeliveredAgain)
{
    server.loseNextPutAnswer = true;
    server.lostPutLands = true;
    h.manager().claimRewardGeneral();
    h.frames(6, server);
    EXPECT_EQ(server.balance, 1040);
    EXPECT_EQ(pendingGold(), 40);
    EXPECT_FALSE(h.prefs.getString("pending_writes", "").empty());

    h.load("Wheel");
    h.frames(6, server);
    EXPECT_EQ(server.balance, 1040);
    EXPECT_EQ(pendingGold(), 0);
    EXPECT_EQ(h.prefs.getString("pending_writes", "?"), "");
    EXPECT_EQ(h.http.countTo("putCoins.php"), 1u);
    h.frames(40, server);
    EXPECT_EQ(h.manager().totalGold, 1040);
}

TEST_F(SyncFixture, LostAnswerOfAWriteThatNeverLandedIsDeliveredAgain)
{
    server.loseNextPutAnswer = true;
    server.lostPutLands = false;
    h.manager().claimRewardGeneral();
    h.frames(6, server);
    EXPECT_EQ(server.balance, 1000);

    // This sync is no claim, yet it delivers the pending 40, because the server still holds 1000.
    h.manager().startSync(false, false, 0);
    h.frames(6, server);
    EXPECT_EQ(server.balance, 1040);
    EXPECT_EQ(pendingGold(), 0);
}

TEST_F(SyncFixture, SceneChangeWhileTheClaimFetchIsInFlight)
{
    h.manager().claimRewardGeneral();
    h.frames(1); // the fetch is held, unanswered
    ASSERT_EQ(h.http.heldIds().size(), 1u);
    // The claim survives only through the pending gold in the settings, which the new scene's
    // first sync delivers.
    h.load("Slots"); // the old Manager and its fetch go away
    h.frames(6, server);
    EXPECT_EQ(server.balance, 1040);
    EXPECT_EQ(pendingGold(), 0);
    h.frames(40, server);
    EXPECT_EQ(h.manager().totalGold, 1040);
    EXPECT_EQ(h.prefs.getInt(core::Pref::PREF_COINS.key, 0), 1040);
}

TEST_F(SyncFixture, SceneChangeWhileTheClaimWriteIsInFlight)
{
    h.manager().claimRewardGeneral();
    h.frames(1, server); // fetch answered, write held
    ASSERT_EQ(h.http.countTo("putCoins.php"), 1u);
    std::size_t fetches = h.http.countTo("getCoins.php");
    h.load("Slots");
    h.frames(2);
    // The write of the old scene is still on its way; the new scene's fetch waits for it.
    EXPECT_EQ(h.http.countTo("getCoins.php"), fetches);
    std::vector<platform::RequestId> held = h.http.heldIds();
    // Connectivity pings are held as well, so they are left out of the count; the one request
    // remaining is the old scene's write.
    EXPECT_EQ(std::count_if(held.begin(), held.end(), [&](platform::RequestId id) {
        return !spine_test::recordedRequest(h.http, id)->request.url.ends_with("/ping");
    }), 1);
    h.frames(6, server);
    EXPECT_EQ(server.balance, 1040);
    // Had this fetch overtaken the write, it could have read 1000 and led to a second write for
    // the same claim.
    EXPECT_EQ(h.http.countTo("getCoins.php"), fetches + 1);
    EXPECT_EQ(h.http.countTo("putCoins.php"), 1u);
    EXPECT_EQ(pendingGold(), 0);
    h.frames(40, server);
    EXPECT_EQ(h.manager().totalGold, 1040);
}

TEST_F(SyncFixture, ARefusedWriteIsFinalAndTheLabelShowsTheServerBalanceAtTheNextFetch)
{
    h.http.holdAnswers(false);
    h.http.answer("getCoins.php", spine_test::coinsAnswer(1000));
    h.http.answer("putCoins.php", platform::FakeHttpClient::json(R"({"error":"true","message":"the account is banned"})"));
    h.http.answerAlways("putAdAdv.php", spine_test::accepted());
    h.manager().claimRewardGeneral();
    h.frames(3);
    EXPECT_EQ(pendingGold(), 0);
    EXPECT_EQ(h.prefs.getString("pending_writes", "?"), "");
    EXPECT_FALSE(h.manager().isConnection);
    bool logged = false;
    for (const auto& line : h.log.lines())
        logged = logged || line.text.find("40 coins it carried are dropped") != std::string::npos;
    EXPECT_TRUE(logged);
    // The model server never saw the scripted refusal and still holds 1000, so the next fetch
    // brings the label down from 1040.
    h.http.holdAnswers(true);
    h.manager().startSync(false, false, 0);
    h.frames(40, server);
    EXPECT_EQ(server.balance, 1000);
    EXPECT_EQ(h.manager().totalGold, 1000);
    EXPECT_EQ(h.text("Overlay/Top/Gold"), "1000");
}

} // namespace

namespace {

using spine_test::Harness;
using spine_test::ModelServer;

TEST_F(SyncFixture, SceneLeftRightAfterAClaimWhileOfflineStillShowsTheClaim)
{
    h.http.holdAnswers(false);
    // Every fetch fails, so the 1040 in the new scene can only come from what the device stored.
    h.http.answerAlways("getCoins.php", platform::FakeHttpClient::transportFailure());
    h.manager().claimRewardGeneral();
    h.frames(2); // the count-up has not ended yet
    h.load("Slots");
    h.frames(40);
    EXPECT_EQ(h.manager().totalGold, 1040);
    EXPECT_EQ(h.text("Overlay/Top/Gold"), "1040");
}

TEST_F(SyncFixture, AClaimMadeWhileAWriteIsInFlightNeverLeavesTheBalance)
{
    h.manager().claimRewardGeneral();
    h.frames(1, server); // the first claim's write is now held
    ASSERT_EQ(h.http.countTo("putCoins.php"), 1u);
    h.manager().claimRewardGeneral();
    // The check runs after every frame because the first write's answer confirms only 1040;
    // showing that value even briefly would hide the second claim.
    for (int frame = 0; frame < 40; ++frame) {
        h.frames(1, server);
        ASSERT_EQ(h.manager().totalGold, 1080) << "frame " << frame;
    }
    EXPECT_EQ(server.balance, 1080);
    EXPECT_EQ(h.text("Overlay/Top/Gold"), "1080");
}

} // namespace
