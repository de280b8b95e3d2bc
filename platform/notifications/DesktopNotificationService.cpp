/*
 * Wraps a notification book so that its changes reach the settings store. The constructor loads
 * the book, and each changing call alters it in memory first and then writes the whole book as
 * text and saves. Delivery compares fire times with the clock passed in, which must outlive the
 * service, as must the store.
 */
#include "platform/notifications/DesktopNotificationService.h"

#include "platform/Prefs.h"

#include <algorithm>

namespace platform {

DesktopNotificationService::DesktopNotificationService(Prefs& prefs, const LocalClock& clock)
    : prefs_(prefs), clock_(clock)
{
    std::string stored = prefs_.getString(kStoreKey, "");
    if (!stored.empty())
        book_ = NotificationBook::fromText(stored).value_or(NotificationBook {});
}

void DesktopNotificationService::store()
{
    prefs_.setString(kStoreKey, book_.toText());
    (void)prefs_.save();
}

void DesktopNotificationService::registerChannel(const NotificationChannel& channel)
{
    book_.registerChannel(channel);
    store();
}

void DesktopNotificationService::cancelAllDisplayed()
{
    book_.cancelAllDisplayed();
    store();
}

void DesktopNotificationService::cancelAll()
{
    book_.cancelAll();
    store();
}

void DesktopNotificationService::cancelAllScheduled()
{
    book_.cancelAllScheduled();
    store();
}

std::int32_t DesktopNotificationService::sendNotification(std::string_view title, std::string_view text,
                                                          std::string_view channelId, LocalSeconds fireAt)
{
    std::int32_t id = book_.add(title, text, channelId, fireAt);
    store();
    return id;
}

// Runs once a frame, so it looks for due entries first and skips the save when there are none. The
// comparison includes the exact second: with fireAt 100, nothing happens at 99 and it is delivered
// at 100.
std::vector<Notification> DesktopNotificationService::deliverDue()
{
    LocalSeconds now = clock_.now();
    bool anyDue = std::any_of(book_.scheduled().begin(), book_.scheduled().end(),
                              [&](const Notification& notification) { return notification.fireAt <= now; });
    if (!anyDue)
        return {};
    std::vector<Notification> due = book_.deliverDue(now);
    store();
    return due;
}

} // namespace platform
