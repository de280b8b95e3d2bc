// The desktop notification service on a real settings store: the schedule and the shade survive a
// restart, a reminder that fell due while the game was closed is displayed at the next start, and
// the three cancels each remove what they say.

#include "platform/SqlitePrefs.h"
#include "platform/notifications/DesktopNotificationService.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::DesktopNotificationService;
using platform::LocalSeconds;

// The parse result is dereferenced without a check, so the text must be a complete date-time such
// as "2024-03-01 10:00:00".
LocalSeconds at(std::string_view text) { return *platform::parseLocalDateTime(text); }

// Each test gets its own directory and a clock that moves only when the test advances it. Both
// live as long as the test, so a store and a service can be closed and opened again on the same
// file at a later time.
class DesktopNotifications : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable string and
        // holds the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "pillowick-notifications-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory = pattern;
    }
    void TearDown() override { fs::remove_all(directory); }
    std::unique_ptr<platform::SqlitePrefs> openStore() { return platform::SqlitePrefs::open(directory / "prefs.db").prefs; }

    fs::path directory;
    platform::ManualLocalClock clock {at("2024-03-01 10:00:00")};
};

TEST_F(DesktopNotifications, AReminderDueWhileClosedIsDisplayedAtTheNextStart)
{
    {
        auto store = openStore();
        DesktopNotificationService service(*store, clock);
        service.registerChannel({"chan_1", "Local Schedule", "Generic notifications", 3});
        // Due at 11:00 while the clock stands at 10:00, so the delivery that follows finds
        // nothing.
        service.sendNotification("Reward Ready!", "50 coins, 1 free spin!", "chan_1", clock.now() + 1h);
        EXPECT_TRUE(service.deliverDue().empty()) << "not due yet";
    } // closed without another save: every change was saved when it was made

    // The clock now reads 12:00, an hour past the reminder. Its fireAt must still say 11:00: the
    // planned time is stored, not the time of delivery.
    clock.advance(2h);
    auto store = openStore();
    DesktopNotificationService service(*store, clock);
    ASSERT_EQ(service.book().channels().size(), 1u);
    EXPECT_EQ(service.book().channels()[0].name, "Local Schedule");
    std::vector<platform::Notification> due = service.deliverDue();
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].title, "Reward Ready!");
    EXPECT_EQ(platform::formatLocalDateTime(due[0].fireAt), "2024-03-01 11:00:00");
    EXPECT_TRUE(service.deliverDue().empty()) << "displayed once";
    EXPECT_TRUE(service.book().scheduled().empty());
    EXPECT_EQ(service.book().displayed().size(), 1u);
}

TEST_F(DesktopNotifications, EachCancelRemovesWhatItNames)
{
    auto store = openStore();
    DesktopNotificationService service(*store, clock);
    // Starts from an empty book so that no case inherits entries from the one before. The first
    // notification is due at once and deliverDue() moves it to the displayed list; the second
    // stays scheduled, which gives one of each.
    auto fill = [&] {
        service.cancelAll();
        service.sendNotification("shown", "", "chan_1", clock.now());
        service.sendNotification("later", "", "chan_1", clock.now() + 1h);
        (void)service.deliverDue();
        ASSERT_EQ(service.book().displayed().size(), 1u);
        ASSERT_EQ(service.book().scheduled().size(), 1u);
    };
    struct Case {
        const char* cancel;
        void (DesktopNotificationService::*call)();
        std::size_t displayed;
        std::size_t scheduled;
    };
    // The numbers are what is left of one displayed and one scheduled entry, so cancelAllDisplayed
    // must leave 0 and 1.
    for (const Case& c : {Case {"displayed", &DesktopNotificationService::cancelAllDisplayed, 0, 1},
                          Case {"scheduled", &DesktopNotificationService::cancelAllScheduled, 1, 0},
                          Case {"all", &DesktopNotificationService::cancelAll, 0, 0}}) {
        fill();
        (service.*c.call)();
        EXPECT_EQ(service.book().displayed().size(), c.displayed) << c.cancel;
        EXPECT_EQ(service.book().scheduled().size(), c.scheduled) << c.cancel;
    }
}

TEST_F(DesktopNotifications, AnUnreadableStoredBookIsLeftUntilTheNextChange)
{
    auto store = openStore();
    store->setString(DesktopNotificationService::kStoreKey, "{not json");
    // Starting on text that does not parse gives an empty book and writes nothing back. The next
    // change saves the whole book over the old text, hence the single scheduled entry read back
    // below.
    DesktopNotificationService service(*store, clock);
    EXPECT_TRUE(service.book().scheduled().empty());
    EXPECT_EQ(store->getString(DesktopNotificationService::kStoreKey, ""), "{not json");
    service.sendNotification("t", "x", "chan_1", clock.now() + 1h);
    auto reread = platform::NotificationBook::fromText(store->getString(DesktopNotificationService::kStoreKey, ""));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->scheduled().size(), 1u);
}

} // namespace
