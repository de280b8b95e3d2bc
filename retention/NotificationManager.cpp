/*
 * Registers the notification channel once and, on request, replaces whatever is pending with a
 * fresh reminder. What has to survive between runs sits in the preferences: the flag that start()
 * checks and sets, and the on/off switch that scheduling obeys. Both public operations are also
 * added by name in operations(). The platform service is looked up again on each use and may be
 * null, so each path tests it before calling it.
 */
#include "retention/NotificationManager.h"

#include "core/NotificationTexts.h"
#include "core/Pref.h"
#include "engine/Runtime.h"
#include "platform/Prefs.h"
#include "platform/notifications/NotificationService.h"

#include <chrono>

namespace retention {

namespace {

constexpr std::int32_t kNotificationsOn = 1;

} // namespace

void NotificationManager::operations(engine::Operations& ops)
{
    ops.add("setNotificationSchedule", [this] { setNotificationSchedule(); });
    ops.add("setNotificationChannel", [this] { setNotificationChannel(); });
}

platform::NotificationService* NotificationManager::service() const
{
    // A missing service is logged on each lookup and returned as null, which callers must handle.
    auto* notifications = runtime().service<platform::NotificationService>();
    if (!notifications)
        runtime().log().warning("No notification service: the app provides one with runtime.provide<platform::NotificationService>()");
    return notifications;
}

void NotificationManager::start()
{
    platform::Prefs& prefs = runtime().prefs();
    if (core::Pref::IS_NOTI.read(prefs) != 0)
        return;
    // Without a service nothing is registered, so nothing is remembered either.
    if (!service())
        return;
    setNotificationChannel();
    core::Pref::IS_NOTI.write(prefs, 1);
}

void NotificationManager::setNotificationChannel()
{
    if (auto* notifications = service())
        notifications->registerChannel({std::string(NOTI_CHNL_ID), "Local Schedule", "Generic notifications", 3});
}

void NotificationManager::setNotificationSchedule()
{
    platform::Prefs& prefs = runtime().prefs();
    if (core::Pref::PREF_SETTINGS_NOTIFICATION.read(prefs) != kNotificationsOn)
        return;
    std::int32_t lang = core::Pref::PREF_SETTING_LANG.read(prefs);
    platform::NotificationService* notifications = service();
    if (!notifications)
        return;
    // Clearing has to come before sending: cancelAll() afterwards would take the new reminder with
    // it.
    notifications->cancelAllDisplayed();
    notifications->cancelAll();
    using core::NotificationTexts;
    // The fire time is counted from the service's own clock. A call at 14:20 asks for 15:20;
    // another at 14:50 clears that one and asks for 15:50.
    notifications->sendNotification(NotificationTexts::text(lang, NotificationTexts::LANG_REWARD_READY),
                                    NotificationTexts::text(lang, NotificationTexts::LANG_COINS_WAITING), NOTI_CHNL_ID,
                                    notifications->now() + std::chrono::hours(1));
}

void NotificationManager::switchNotifications(bool on)
{
    // Saved before the service is looked up, so the choice is kept even when there is no service.
    core::Pref::PREF_SETTINGS_NOTIFICATION.write(runtime().prefs(), on ? kNotificationsOn : 0);
    if (on)
        return;
    if (auto* notifications = service())
        notifications->cancelAllScheduled();
}

} // namespace retention
