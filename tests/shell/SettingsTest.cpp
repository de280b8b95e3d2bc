// The settings panel's switches and copy control, and the share, on the real overlay.

#include "GameHarness.h"

#include "core/Pref.h"
#include "engine/ui/AudioSource.h"
#include "engine/ui/Image.h"
#include "platform/notifications/FakeNotificationService.h"
#include "shell/MainSong.h"
#include "shell/SettingsPanel.h"
#include "shell/myMusic.h"
#include "shell/socioshare.h"

#include <chrono>
#include <gtest/gtest.h>

namespace games_test {
namespace {

// Each test loads the SlotMachine scene, opens the settings panel and taps its controls through
// the runtime's input, as a player would. The results are read from where they land: stored
// preferences, audio sources, switch sprites, and the fake device and notification service. The
// fixture's setup has to come first, because it supplies the store values and the notification
// service before the scene loads. The tap helper then runs one frame after each tap, so the checks
// see the state once that frame is over.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.settings.storeHost = "play.example.com";
        game.settings.packageId = "com.example.pillowick";
        game.runtime().provide<platform::NotificationService>(notifications);
        game.load("SlotMachine");
        game.frames(1);
        game.element("Overlay/SettingsPanel").setActive(true);
        game.frames(1);
    }
    void tap(const char* path)
    {
        ASSERT_TRUE(game.runtime().input().tap(game.element(path))) << path;
        game.frames(1);
    }
    // The row name completes the path, so "MusicRow" reads the image at
    // Overlay/SettingsPanel/Card/MusicRow/Switch. Checking it beside the stored preference shows
    // that the picture and the setting agree.
    [[nodiscard]] std::string sprite(const char* row) const
    {
        return game.element(std::string("Overlay/SettingsPanel/Card/") + row + "/Switch").get<engine::Image>()->sprite;
    }

    GameHarness game;
    platform::FakeNotificationService notifications;
};

TEST_F(SettingsTest, MusicOffStopsTheTrackAtOnceAndOnRestartsTheGamesOwn)
{
    auto* song = game.runtime().find<shell::MainSong>();
    ASSERT_NE(song, nullptr);
    ASSERT_TRUE(song->audioSlotMachine->isPlaying());
    EXPECT_EQ(sprite("MusicRow"), "shell/toggle_on");
    // Starts a button sound before the music goes off, so the later check can tell stopping the
    // track from silencing every source.
    game.component<shell::myMusic>().buttonClicked();
    tap("Overlay/SettingsPanel/Card/MusicRow/Switch");
    EXPECT_EQ(core::Pref::PREF_SETTINGS_MUSIC.read(game.prefs), 0);
    EXPECT_FALSE(song->audioSlotMachine->isPlaying());
    EXPECT_TRUE(game.element("Sound/Button").get<engine::AudioSource>()->isPlaying()) << "a sound playing is not cut";
    EXPECT_EQ(sprite("MusicRow"), "shell/toggle_off");

    // Counted while the music is off, so exactly one more clip after the next tap means a fresh
    // start.
    std::size_t plays = song->audioSlotMachine->playedClips().size();
    tap("Overlay/SettingsPanel/Card/MusicRow/Switch");
    EXPECT_TRUE(song->audioSlotMachine->isPlaying());
    EXPECT_EQ(song->audioSlotMachine->playedClips().size(), plays + 1) << "restarted from its beginning";
    EXPECT_FALSE(song->audioWheel->isPlaying());
    EXPECT_EQ(sprite("MusicRow"), "shell/toggle_on");
}

TEST_F(SettingsTest, NotificationsOffCancelsWhatIsScheduledAndOnSchedulesNothing)
{
    (void)notifications.sendNotification("Reward Ready!", "50 coins, 1 free spin!", "chan_1",
                                         notifications.now() + std::chrono::hours(1));
    // Without an entry here, the empty schedule after the tap would prove nothing.
    ASSERT_EQ(notifications.book().scheduled().size(), 1u);
    tap("Overlay/SettingsPanel/Card/NotificationRow/Switch");
    EXPECT_EQ(core::Pref::PREF_SETTINGS_NOTIFICATION.read(game.prefs), 0);
    EXPECT_TRUE(notifications.book().scheduled().empty());
    EXPECT_EQ(sprite("NotificationRow"), "shell/toggle_off");
    // Drops the calls made so far, so the empty list below speaks for switching on alone.
    notifications.clearCalls();
    tap("Overlay/SettingsPanel/Card/NotificationRow/Switch");
    EXPECT_EQ(core::Pref::PREF_SETTINGS_NOTIFICATION.read(game.prefs), 1);
    EXPECT_TRUE(notifications.book().scheduled().empty());
    EXPECT_TRUE(notifications.calls().empty()) << "switching on schedules nothing";
    EXPECT_EQ(sprite("NotificationRow"), "shell/toggle_on");
}

TEST_F(SettingsTest, CopyPutsTheStoredIdOnTheClipboardEmptyWhenNone)
{
    // Filled first, so an empty clipboard afterwards shows that the copy overwrote it.
    game.device.setClipboard("something else");
    tap("Overlay/SettingsPanel/Card/CopyId");
    EXPECT_EQ(game.device.clipboard(), "");
    core::Pref::PREF_USER_ID.write(game.prefs, "4711");
    tap("Overlay/SettingsPanel/Card/CopyId");
    EXPECT_EQ(game.device.clipboard(), "4711");
}

TEST_F(SettingsTest, ShareHandsTheExtrasToTheDeviceAtTheEndOfTheFrameAndShowsThePanel)
{
    // Taps the input directly because the tap helper also runs a frame, and the next check must
    // come before that frame ends.
    ASSERT_TRUE(game.runtime().input().tap(game.element("Overlay/SettingsPanel/Card/Share")));
    EXPECT_TRUE(game.device.shares().empty()) << "the share waits for the end of the frame";
    game.frames(1);
    ASSERT_EQ(game.device.shares().size(), 1u);
    const platform::ShareIntent& share = game.device.shares()[0];
    EXPECT_EQ(share.subject, "Hey I am playing this awesome new game called Pillowick, do give it try and enjoy \n");
    EXPECT_EQ(share.title, "TITLE");
    // Built from the storeHost and packageId given in the setup.
    EXPECT_EQ(share.text, "https://play.example.com/store/apps/details?id=com.example.pillowick");
    EXPECT_EQ(share.chooser, "Share Via");
    EXPECT_TRUE(game.element("Overlay/SharePanel").activeSelf());
    EXPECT_EQ(game.element("Overlay/SharePanel/Card/ShareText").get<engine::Text>()->text, share.subject + share.text);
}

} // namespace
} // namespace games_test
