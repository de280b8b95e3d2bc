#pragma once
// Local notifications as the game sees them: channels, notifications scheduled for a local fire time
// on a channel, and cancelling. A notification is "scheduled" until its fire time and "displayed"
// (in the notification shade) from then on until it is cancelled. The service owns delivery; the game
// only schedules and cancels.

#include "platform/notifications/LocalClock.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    std::int32_t importance = 3; // the platform's default importance
};

struct Notification {
    std::int32_t id = 0;
    std::string channelId;
    std::string title;
    std::string text;
    LocalSeconds fireAt {};
};

class NotificationService {
public:
    virtual ~NotificationService() = default;

    // The device's local date-time now, on the clock fire times are read against.
    [[nodiscard]] virtual LocalSeconds now() const = 0;

    // Registers (or updates) a channel by its id.
    virtual void registerChannel(const NotificationChannel& channel) = 0;
    // Removes every displayed notification of the app from the shade; scheduled ones stay.
    virtual void cancelAllDisplayed() = 0;
    // Removes every notification of the app, scheduled or displayed.
    virtual void cancelAll() = 0;
    // Removes every scheduled notification of the app; displayed ones stay.
    virtual void cancelAllScheduled() = 0;
    // Schedules a notification with `title` and `text` on `channelId` for `fireAt`; returns its id.
    virtual std::int32_t sendNotification(std::string_view title, std::string_view text, std::string_view channelId,
                                          LocalSeconds fireAt) = 0;
};

} // namespace platform
