// The hourly reward on the real overlay: the progress the server's time gives, what an accepted and a
// refused claim do, a claim whose answer arrives in the next scene, and a reward date the server
// garbles.

#include "RetentionHarness.h"

#include "core/Pref.h"
#include "engine/ui/AudioSource.h"
#include "engine/ui/Button.h"
#include "shell/myMusic.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using platform::FakeHttpClient;
using retention_test::RetentionHarness;

// The last claim as the server reports it. The tests choose the server's time relative to it:
// 12:00 is 120 minutes later, so the reward is ready.
constexpr const char* kRewardDate = "2024-03-01 10:00:00";

TEST(HourlyReward, AFreshInstallStartsFullAndOffUntilTheFirstCheck)
{
    RetentionHarness h;
    h.serverAt("2024-03-01 12:00:00", kRewardDate);
    h.load("TurnWheel");
    // Two frames are too short for the first check, so what is seen here comes from the stored
    // settings alone: the overlay is full and the control is off although the server would already
    // allow a claim.
    h.frames(2);
    EXPECT_FLOAT_EQ(h.overlayFill(), 1.0f);
    EXPECT_FALSE(h.claimControl().interactable);
    EXPECT_EQ(h.http.countTo("getDatetime.php"), 0u);
    h.seconds(1.0f);
    EXPECT_EQ(h.http.countTo("getDatetime.php"), 1u) << "first check 1 s after the start";
    EXPECT_TRUE(h.claimControl().interactable);
    h.seconds(60.0f);
    EXPECT_EQ(h.http.countTo("getDatetime.php"), 2u) << "then every 60 s";
}

// The difference is counted in whole minutes and divided by 60 to give the stored fill, and the
// overlay shows 1 minus that. At 10:59:59 this is 59 minutes, fill 59/60 and overlay 1/60, still
// off; one second later it is 60 and the control turns on.
TEST(HourlyReward, ElapsedMinutesSetOverlayStoredFillAndControl)
{
    struct Case {
        const char* serverTime;
        int minutes;          // logged
        float storedFill;     // "reward_fill" afterwards
        float overlay;        // the overlay's fill afterwards
        bool on;
    };
    // "reward_fill" starts at 0.25 with the control off: a negative difference keeps exactly that.
    for (const Case& c : {
             Case {"2024-03-01 10:59:59", 59, 59.0f / 60.0f, 1.0f - 59.0f / 60.0f, false},
             Case {"2024-03-01 11:00:00", 60, 1.0f, 0.0f, true},
             Case {"2024-03-01 10:00:00", 0, 0.0f, 1.0f, false},
             Case {"2024-03-01 09:59:30", 0, 0.0f, 1.0f, false}, // under a minute before: truncated to 0
             Case {"2024-03-01 09:59:00", -1, 0.25f, 0.75f, false},
             Case {"2024-02-01 10:00:00", -41760, 0.25f, 0.75f, false},
         }) {
        RetentionHarness h;
        // Written before the scene loads, because the overlay takes its starting fill from this
        // setting.
        core::Pref::PREF_REWARD_FILL.write(h.prefs, 0.25f);
        h.serverAt(c.serverTime, kRewardDate);
        h.openAndCheck();
        EXPECT_TRUE(h.log.contains("MYTAG remaining_minutes: " + std::to_string(c.minutes))) << c.serverTime;
        EXPECT_FLOAT_EQ(core::Pref::PREF_REWARD_FILL.read(h.prefs), c.storedFill) << c.serverTime;
        EXPECT_FLOAT_EQ(h.overlayFill(), c.overlay) << c.serverTime;
        EXPECT_EQ(h.claimControl().interactable, c.on) << c.serverTime;
    }
}

TEST(HourlyReward, NoServerTimeOrAnUnreadableOneChangesNothing)
{
    // No connection, an error status, and a good status whose body is not a date-time must all be
    // treated alike.
    for (const platform::HttpResponse& answer :
         {FakeHttpClient::transportFailure(), FakeHttpClient::text("oops", 500), FakeHttpClient::text("soon")}) {
        RetentionHarness h;
        core::Pref::PREF_REWARD_FILL.write(h.prefs, 0.5f);
        h.serverAt("2024-03-01 12:00:00", kRewardDate);
        // Replaces the time answer that serverAt() has just installed; its balance answer stays in
        // force.
        h.http.answerAlways("getDatetime.php", answer);
        h.openAndCheck();
        EXPECT_FLOAT_EQ(core::Pref::PREF_REWARD_FILL.read(h.prefs), 0.5f);
        EXPECT_FLOAT_EQ(h.overlayFill(), 0.5f);
        EXPECT_FALSE(h.claimControl().interactable);
        // The missing log line shows that the check stopped before computing any difference.
        EXPECT_FALSE(h.log.contains("MYTAG remaining_minutes"));
    }
}

TEST(HourlyReward, AnAcceptedClaimPaysFiftySetsTheFreeTurnSchedulesOneReminderAndRestartsTheHour)
{
    RetentionHarness h;
    retention_test::ModelServer server;
    // Requests are held until the model server answers them during frames(count, server), so the
    // time between tap and answer can be observed.
    h.holdForModel();
    h.load("TurnWheel");
    h.frames(70, server);
    ASSERT_EQ(h.manager().totalGold, 1000);
    ASSERT_TRUE(h.claimControl().interactable);
    h.notifications.clearCalls();

    ASSERT_TRUE(h.runtime().input().tap(*h.find("Overlay/HourlyReward/Button")));
    // The control goes off before the server has answered, so a second tap cannot send another
    // claim while the first is open.
    EXPECT_FALSE(h.claimControl().interactable) << "off at the tap";
    h.frames(40, server);

    EXPECT_EQ(h.http.countTo("putOldReward.php"), 1u);
    EXPECT_EQ(server.balance, 1050) << "exactly 50 reach the server";
    EXPECT_EQ(h.manager().totalGold, 1050);
    EXPECT_EQ(core::Pref::PREF_COINS.read(h.prefs), 1050);
    EXPECT_EQ(core::Pref::PREF_FREE_SPINS.read(h.prefs), 1);
    // The order matters: both cancels come before the send, since a cancelAll after it would
    // remove the new reminder too.
    EXPECT_EQ(h.notifications.calls(), std::vector<std::string>({"cancelAllDisplayed", "cancelAll", "sendNotification"}));
    EXPECT_EQ(h.notifications.book().scheduled().size(), 1u);
    // The claim date becomes the server's time, so zero minutes have passed: the stored fill drops
    // to 0 and the overlay is full.
    EXPECT_EQ(h.hourly().old_reward_date, "2024-03-01 12:00:00");
    EXPECT_FLOAT_EQ(h.overlayFill(), 1.0f) << "the hour starts again";
    EXPECT_FLOAT_EQ(core::Pref::PREF_REWARD_FILL.read(h.prefs), 0.0f);
    EXPECT_FALSE(h.claimControl().interactable);
}

TEST(HourlyReward, TheWinSoundPlaysOnlyWithSoundOn)
{
    for (int music : {1, 0}) {
        RetentionHarness h;
        core::Pref::PREF_SETTINGS_MUSIC.write(h.prefs, music);
        h.serverAt("2024-03-01 12:00:00", kRewardDate);
        h.acceptWrites();
        h.http.answer("putOldReward.php", FakeHttpClient::json(R"({"error":"false","reward_old":"2024-03-01 12:00:00"})"));
        h.openAndCheck();
        engine::AudioSource& win = *h.component<shell::myMusic>().winAudio;
        // Counted before the claim so that only clips played because of it are compared.
        std::size_t before = win.playedClips().size();
        h.hourly().rewardClicked();
        h.frames(2);
        EXPECT_EQ(win.playedClips().size() - before, music == 1 ? 1u : 0u) << "music " << music;
    }
}

TEST(HourlyReward, ARefusedOrFailedClaimPaysNothingAndKeepsTheControlOffUntilACheckFindsTheHour)
{
    // A refusal, an answer whose error is a boolean and which has no reward_old, a lost
    // connection, and a page that is not JSON. None of them counts as accepted.
    for (const platform::HttpResponse& answer :
         {FakeHttpClient::json(R"({"error":"true","message":"too soon"})"), FakeHttpClient::json(R"({"error":false})"),
          FakeHttpClient::transportFailure(), FakeHttpClient::text("<html>", 200)}) {
        RetentionHarness h;
        h.serverAt("2024-03-01 12:00:00", kRewardDate);
        h.acceptWrites();
        h.http.answer("putOldReward.php", answer);
        h.openAndCheck();
        // The scene start may already have written a balance, so the test compares against this
        // count and not against zero.
        std::size_t writes = h.writtenBalances().size();
        h.notifications.clearCalls();
        h.hourly().rewardClicked();
        h.frames(40);
        EXPECT_EQ(h.writtenBalances().size(), writes) << answer.body;
        EXPECT_EQ(h.manager().totalGold, 1000) << answer.body;
        EXPECT_EQ(core::Pref::PREF_FREE_SPINS.read(h.prefs), 0) << answer.body;
        EXPECT_TRUE(h.notifications.calls().empty()) << answer.body;
        EXPECT_FALSE(h.claimControl().interactable) << answer.body;
        // The reward date is still 10:00 after the failed claim, so the next check finds 120
        // minutes again and turns the control back on.
        h.seconds(60.0f);
        EXPECT_TRUE(h.claimControl().interactable) << "the next check finds the hour again: " << answer.body;
    }
}

TEST(HourlyReward, AClaimAnsweredAfterTheSceneChangedStillPaysFiftyOnce)
{
    RetentionHarness h;
    retention_test::ModelServer server;
    h.holdForModel();
    h.load("TurnWheel");
    h.frames(70, server);
    h.hourly().rewardClicked();
    // This frame runs without the model server, so the claim is sent but stays unanswered until
    // the next scene is loaded.
    h.frames(1);
    ASSERT_EQ(h.http.heldIds().size(), 1u) << "the claim is in flight";

    h.load("SlotMachine");
    h.frames(60, server);

    EXPECT_EQ(server.balance, 1050) << "paid once";
    EXPECT_EQ(h.manager().totalGold, 1050);
    // Nothing is left waiting to be paid, so the 50 coins cannot be added again later.
    EXPECT_EQ(core::Pref::PENDING_GOLD.read(h.prefs), 0);
    EXPECT_EQ(core::Pref::PREF_FREE_SPINS.read(h.prefs), 1);
    EXPECT_EQ(h.notifications.book().scheduled().size(), 1u);
    EXPECT_EQ(h.hourly().old_reward_date, "2024-03-01 12:00:00") << "the new scene's hourly reward has the claim's date";
}

TEST(HourlyReward, AnUnreadableRewardDateIsLoggedAndTheRestOfTheFetchApplies)
{
    RetentionHarness h;
    // One answer carries both the bad date and a new balance of 1234, to show that the bad field
    // does not stop the others from being applied.
    h.serverAt("2024-03-01 12:00:00", "not a date", 1234);
    h.openAndCheck();
    EXPECT_TRUE(h.log.contains("\"reward_old\" is not a date-time"));
    EXPECT_EQ(h.manager().totalGold, 1234);
    EXPECT_EQ(core::Pref::PREF_USER_ID.read(h.prefs), "U42");
    EXPECT_TRUE(h.manager().isConnection);
    EXPECT_EQ(h.hourly().old_reward_date, "2023-12-12 12:12:12") << "the last readable date stays";
}

} // namespace
