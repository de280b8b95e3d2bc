// Coins not yet confirmed by the server: delivered by the next sync that reaches it, never twice, and
// dropped only by a final refusal.

#include "core/PendingCredit.h"
#include "platform/MemoryPrefs.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>

namespace {

using core::FetchedBalance;

struct PendingFixture : ::testing::Test {
    platform::MemoryPrefs prefs;
    core::PendingCredit pending {prefs};
};

// ---- A server that keeps no revisions ----

TEST_F(PendingFixture, AcceptedWriteDeliversWhatItCarriedOnly)
{
    pending.add(40);
    std::string id = pending.writeStarted(1040, std::nullopt);
    pending.add(25); // a claim made while the write was on its way
    pending.writeConfirmed(id);
    EXPECT_EQ(pending.coins(), 25);
    EXPECT_TRUE(pending.writes().empty());
    pending.writeConfirmed(id);
    pending.settle({1040, std::nullopt, ""});
    EXPECT_EQ(pending.coins(), 25) << "a second confirmation of the same write changes nothing";
}

TEST_F(PendingFixture, WithoutRevisionsALostAnswerCountsAsDeliveredExactlyWhenTheServerShowsItsBalance)
{
    for (int serverBalance : {1040, 1000}) {
        platform::MemoryPrefs fresh;
        core::PendingCredit pending {fresh};
        pending.add(40);
        (void)pending.writeStarted(1040, std::nullopt);
        pending.settle({serverBalance, std::nullopt, ""});
        EXPECT_EQ(pending.coins(), serverBalance == 1040 ? 0 : 40) << serverBalance;
        EXPECT_TRUE(pending.writes().empty());
    }
}

TEST_F(PendingFixture, ARefusalIsFinalAndSurvivesARestart)
{
    pending.add(40);
    std::string id = pending.writeStarted(1040, 3);
    pending.add(25);
    EXPECT_EQ(pending.writeRefused(id), 40);
    core::PendingCredit afterRestart {prefs};
    EXPECT_EQ(afterRestart.coins(), 25);
    EXPECT_TRUE(afterRestart.writes().empty());
    EXPECT_FALSE(prefs.hasUnsavedWrites());
}

// ---- A server that keeps revisions ----

TEST_F(PendingFixture, AFetchNamingAWriteConfirmsItAndEveryOlderOneWhateverTheBalanceIsNow)
{
    pending.add(40);
    (void)pending.writeStarted(1040, 7); // its answer is lost
    pending.add(25);
    std::string second = pending.writeStarted(1065, 7); // lost too
    pending.add(10);
    (void)pending.writeStarted(1075, 7);
    ASSERT_EQ(pending.writes().size(), 3u);
    // The second landed, then a gift of 1000 arrived: the balance shows neither write's balance.
    pending.settle({2065, 9, second});
    EXPECT_EQ(pending.coins(), 10);
    EXPECT_TRUE(pending.writes().empty()) << "the third was computed from revision 7 and can no longer land";
}

TEST_F(PendingFixture, AWriteThatMayStillLandIsKeptUntilAFetchTellsAndItsCoinsStayPending)
{
    pending.add(40);
    std::string late = pending.writeStarted(1040, 7);
    pending.settle({1000, 7, "someone-else"});
    ASSERT_EQ(pending.writes().size(), 1u) << "computed from the server's revision: it may still land";
    EXPECT_EQ(pending.coins(), 40);
    pending.add(25);
    std::string next = pending.writeStarted(1065, 7);
    EXPECT_EQ(pending.writes().back().covered, 65);
    // The late one landed first; the next was refused as out of date, and the fetch tells.
    pending.writeNotApplied(next);
    pending.settle({1040, 8, late});
    EXPECT_EQ(pending.coins(), 25);
    EXPECT_TRUE(pending.writes().empty());
}

TEST_F(PendingFixture, WriteIdsAreFreshAndFitTheField)
{
    std::set<std::string> ids;
    for (int i = 0; i < 50; ++i) {
        std::string id = pending.writeStarted(1000, 1);
        EXPECT_TRUE(std::regex_match(id, std::regex("[A-Za-z0-9_-]{1,64}"))) << id;
        ids.insert(id);
        pending.writeNotApplied(id);
    }
    EXPECT_EQ(ids.size(), 50u);
}

TEST_F(PendingFixture, AWriteStoredByTheVersionBeforeIdsIsSettledByItsBalance)
{
    prefs.setInt("pending_gold", 40);
    prefs.setString("pending_put", "1040");
    prefs.setInt("pending_put_gold", 40);
    ASSERT_EQ(pending.writes().size(), 1u);
    pending.settle({1040, 4, ""});
    EXPECT_EQ(pending.coins(), 0);
    EXPECT_TRUE(pending.writes().empty());
    EXPECT_EQ(prefs.getString("pending_put", "?"), "");
}

TEST_F(PendingFixture, CoinsNeverPassTheLargestBalance)
{
    pending.add(2147483000);
    pending.add(1000);
    EXPECT_EQ(pending.coins(), 2147483647);
}

} // namespace
