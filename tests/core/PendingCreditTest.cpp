// Coins not yet confirmed by the server: delivered by the next sync that reaches it, never twice.

#include "core/PendingCredit.h"
#include "platform/MemoryPrefs.h"

#include <gtest/gtest.h>

namespace {

struct PendingFixture : ::testing::Test {
    platform::MemoryPrefs prefs;
    core::PendingCredit pending {prefs};
};

TEST_F(PendingFixture, AcceptedWriteDeliversWhatItCarriedOnly)
{
    pending.add(40);
    pending.writeStarted(1040);
    pending.add(25); // a claim made while the write was on its way
    pending.writeConfirmed();
    EXPECT_EQ(pending.coins(), 25);
    EXPECT_FALSE(pending.unconfirmedWrite());
}

TEST_F(PendingFixture, LostAnswerCountsAsDeliveredWhenTheServerShowsTheWrittenBalance)
{
    pending.add(40);
    pending.writeStarted(1040);
    ASSERT_EQ(pending.unconfirmedWrite(), 1040);
    pending.settleWithServerBalance(1040);
    EXPECT_EQ(pending.coins(), 0);
    EXPECT_FALSE(pending.unconfirmedWrite());
}

TEST_F(PendingFixture, LostAnswerOfAWriteThatNeverLandedKeepsTheCoins)
{
    pending.add(40);
    pending.writeStarted(1040);
    pending.settleWithServerBalance(1000);
    EXPECT_EQ(pending.coins(), 40);
    EXPECT_FALSE(pending.unconfirmedWrite());
}

TEST_F(PendingFixture, RefusedWriteKeepsTheCoinsAndSurvivesARestart)
{
    pending.add(40);
    pending.writeStarted(1040);
    pending.writeRefused();
    core::PendingCredit afterRestart {prefs};
    EXPECT_EQ(afterRestart.coins(), 40);
    EXPECT_FALSE(afterRestart.unconfirmedWrite());
    EXPECT_FALSE(prefs.hasUnsavedWrites());
}

TEST_F(PendingFixture, ASecondConfirmationOfTheSameWriteChangesNothing)
{
    pending.add(40);
    pending.writeStarted(1040);
    pending.writeConfirmed();
    pending.writeConfirmed();
    pending.settleWithServerBalance(1040);
    EXPECT_EQ(pending.coins(), 0);
}

} // namespace
