/*
 * Flips the stored sound and notification settings and redraws the toggles from storage. Each
 * toggle method changes its setting, saves, and ends in initElemnts, so the images follow what was
 * stored and not what was pressed. CopyToClipboard only reads the stored user id.
 */
#include "shell/SettingsPanel.h"

#include "core/MusicPlayer.h"
#include "core/NotificationSwitch.h"
#include "core/Pref.h"
#include "engine/Runtime.h"
#include "platform/Device.h"
#include "platform/Prefs.h"

namespace shell {

void SettingsPanel::initElemnts()
{
    const auto& prefs = runtime().prefs();
    if (imageNotificationToggle)
        imageNotificationToggle->sprite = core::Pref::PREF_SETTINGS_NOTIFICATION.read(prefs) != 0 ? toggle_on : toggle_off;
    if (imageMusicToggle)
        imageMusicToggle->sprite = core::Pref::PREF_SETTINGS_MUSIC.read(prefs) != 0 ? toggle_on : toggle_off;
}

void SettingsPanel::toggleMusic()
{
    auto& prefs = runtime().prefs();
    // Stored before initMainSong runs, since the music player plays or falls silent by this
    // setting. Any nonzero value counts as on and flips to 0.
    core::Pref::PREF_SETTINGS_MUSIC.write(prefs, core::Pref::PREF_SETTINGS_MUSIC.read(prefs) == 0 ? 1 : 0);
    (void)prefs.save();
    if (auto* music = runtime().find<core::MusicPlayer>())
        music->initMainSong();
    initElemnts();
}

void SettingsPanel::toggleNotification()
{
    auto& prefs = runtime().prefs();
    bool on = core::Pref::PREF_SETTINGS_NOTIFICATION.read(prefs) == 0;
    // A NotificationSwitch gets the new state instead of the setting being written here, so the
    // image changes only if that component stores it.
    if (auto* reminders = runtime().find<core::NotificationSwitch>())
        reminders->switchNotifications(on);
    else
        core::Pref::PREF_SETTINGS_NOTIFICATION.write(prefs, on ? 1 : 0);
    (void)prefs.save();
    initElemnts();
}

void SettingsPanel::CopyToClipboard()
{
    runtime().device().setClipboard(core::Pref::PREF_USER_ID.read(runtime().prefs()));
}

void SettingsPanel::fields(engine::FieldVisitor& v)
{
    v.field("imageMusicToggle", imageMusicToggle);
    v.field("imageNotificationToggle", imageNotificationToggle);
    v.field("toggle_off", toggle_off);
    v.field("toggle_on", toggle_on);
}

void SettingsPanel::operations(engine::Operations& ops)
{
    ops.add("toggleMusic", [this] { toggleMusic(); });
    ops.add("toggleNotification", [this] { toggleNotification(); });
    ops.add("CopyToClipboard", [this] { CopyToClipboard(); });
}

} // namespace shell
