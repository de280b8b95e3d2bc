// The hourly reminder through the real overlay's NotificationManager on the faked notification
// service: the channel once per install, claims replacing the reminder, the language fixed when it is
// scheduled, and the notification switch.

#include "RetentionHarness.h"

#include "core/Pref.h"
#include "retention/NotificationManager.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using platform::FakeHttpClient;
using retention::NotificationManager;
using retention_test::RetentionHarness;

using Calls = std::vector<std::string>;

// The server says 12:00 and the last claim was at 10:00, so a claim is due, and each claim is
// accepted. SetUp installs these answers before a test loads its scene, so the first fetch already
// sees them.
struct Reminders : ::testing::Test {
    void SetUp() override
    {
        h.serverAt("2024-03-01 12:00:00", "2024-03-01 10:00:00");
        h.acceptWrites();
        h.http.answerAlways("putOldReward.php", FakeHttpClient::json(R"({"error":"false","reward_old":"2024-03-01 12:00:00"})"));
    }
    void claim()
    {
        // Calls the handler directly instead of tapping, so a test can claim again while the
        // control is off. The two frames let the answer arrive and be handled.
        h.hourly().rewardClicked();
        h.frames(2);
    }
    NotificationManager& manager() { return h.component<NotificationManager>(); }
    RetentionHarness h;
};

TEST_F(Reminders, TheChannelIsRegisteredOnTheFirstRunOnly)
{
    // Three scene starts give one registration. IS_NOTI, read as 1 below, is the stored mark of
    // it.
    h.openAndCheck("TurnWheel");
    h.openAndCheck("SlotMachine");
    h.openAndCheck("TurnWheel");
    EXPECT_EQ(h.notifications.calls(), Calls({"registerChannel"}));
    ASSERT_EQ(h.notifications.book().channels().size(), 1u);
    const platform::NotificationChannel& channel = h.notifications.book().channels()[0];
    EXPECT_EQ(channel.id, "chan_1");
    EXPECT_EQ(channel.name, "Local Schedule");
    EXPECT_EQ(channel.description, "Generic notifications");
    EXPECT_EQ(channel.importance, 3);
    EXPECT_EQ(core::Pref::IS_NOTI.read(h.prefs), 1);
}

TEST_F(Reminders, AClaimSchedulesOneReminderAnHourAheadAndTheNextReplacesIt)
{
    h.openAndCheck();
    // Read before the claim, so the reminder's time can be compared exactly.
    platform::LocalSeconds first = h.notifications.now();
    claim();
    ASSERT_EQ(h.notifications.book().scheduled().size(), 1u);
    const platform::Notification& reminder = h.notifications.book().scheduled()[0];
    EXPECT_EQ(reminder.channelId, "chan_1");
    EXPECT_EQ(reminder.title, "Reward Ready!");
    EXPECT_EQ(reminder.text, "50 coins, 1 free spin!");
    EXPECT_EQ(reminder.fireAt, first + 1h);

    // Ten minutes past the reminder's hour, so it has moved from the scheduled list to the
    // displayed one, and the next claim has something to clear.
    h.notifications.advance(70min);
    ASSERT_EQ(h.notifications.book().displayed().size(), 1u) << "the first reminder fired";
    h.notifications.clearCalls();
    claim();
    EXPECT_EQ(h.notifications.calls(), Calls({"cancelAllDisplayed", "cancelAll", "sendNotification"}));
    EXPECT_TRUE(h.notifications.book().displayed().empty()) << "gone from the shade";
    ASSERT_EQ(h.notifications.book().scheduled().size(), 1u);
    // The hour runs from the second claim: 70 + 60 = 130 minutes after the first.
    EXPECT_EQ(h.notifications.book().scheduled()[0].fireAt, first + 70min + 1h);
}

TEST_F(Reminders, ASpanishReminderStaysSpanishAfterTheLanguageChanges)
{
    // Has to be set before the claim, because the text is chosen when the reminder is scheduled.
    core::Pref::PREF_SETTING_LANG.write(h.prefs, 3);
    h.openAndCheck();
    claim();
    // Changed while the reminder is still pending. It must nevertheless appear in Spanish, as its
    // text is already stored.
    core::Pref::PREF_SETTING_LANG.write(h.prefs, 0);
    h.notifications.advance(1h);
    ASSERT_EQ(h.notifications.book().displayed().size(), 1u);
    EXPECT_EQ(h.notifications.book().displayed()[0].title, "¡Recompensa lista!");
    EXPECT_EQ(h.notifications.book().displayed()[0].text, "¡50 monedas, 1 giro gratis!");
}

TEST_F(Reminders, SwitchedOffThePendingReminderNeverFiresAndClaimsTouchNothingUntilSwitchedOn)
{
    h.openAndCheck();
    claim();
    // Counted from the first claim, that reminder is due at 60 minutes and is displayed by 120.
    // The second claim clears it and plans 180, displayed by 240. The third clears that one and
    // plans 300, so a single pending reminder remains.
    h.notifications.advance(2h);
    claim(); // one displayed (cleared by this claim), one pending
    h.notifications.advance(2h);
    claim();
    ASSERT_EQ(h.notifications.book().scheduled().size(), 1u);
    h.notifications.clearCalls();

    manager().switchNotifications(false);
    EXPECT_EQ(core::Pref::PREF_SETTINGS_NOTIFICATION.read(h.prefs), 0);
    EXPECT_EQ(h.notifications.calls(), Calls({"cancelAllScheduled"}));
    // Goes past the time the cancelled reminder was planned for, so an empty shade shows that it
    // is gone and not merely late.
    h.notifications.advance(2h);
    EXPECT_TRUE(h.notifications.book().displayed().empty()) << "the pending reminder never fires";

    h.notifications.clearCalls();
    claim();
    EXPECT_TRUE(h.notifications.calls().empty()) << "off: a claim neither cancels nor schedules";

    // Switching on does not bring back the cancelled reminder or make one for the claim done while
    // off; only a new claim schedules again.
    manager().switchNotifications(true);
    EXPECT_TRUE(h.notifications.calls().empty()) << "on: nothing until the next claim";
    EXPECT_TRUE(h.notifications.book().scheduled().empty());
    claim();
    EXPECT_EQ(h.notifications.book().scheduled().size(), 1u);
}

} // namespace
