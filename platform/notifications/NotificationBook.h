#pragma once
// What a notification service holds: the registered channels, the scheduled notifications and the
// displayed ones (the shade), with the cancel rules of the service interface. The desktop service
// keeps one in the settings store as text; the fake keeps one in memory.

#include "platform/notifications/NotificationService.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

class NotificationBook {
public:
    [[nodiscard]] const std::vector<NotificationChannel>& channels() const { return channels_; }
    [[nodiscard]] const std::vector<Notification>& scheduled() const { return scheduled_; }
    [[nodiscard]] const std::vector<Notification>& displayed() const { return displayed_; }

    void registerChannel(const NotificationChannel& channel);
    void cancelAllDisplayed() { displayed_.clear(); }
    void cancelAll();
    void cancelAllScheduled() { scheduled_.clear(); }
    std::int32_t add(std::string_view title, std::string_view text, std::string_view channelId, LocalSeconds fireAt);
    // Moves every scheduled notification whose fire time has come to the displayed ones, in fire-time
    // order, and returns them.
    std::vector<Notification> deliverDue(LocalSeconds now);

    // The book as JSON text, and back; nullopt for a text that is not a book.
    [[nodiscard]] std::string toText() const;
    [[nodiscard]] static std::optional<NotificationBook> fromText(std::string_view text);

private:
    std::vector<NotificationChannel> channels_;
    std::vector<Notification> scheduled_;
    std::vector<Notification> displayed_;
    std::int32_t nextId_ = 1;
};

} // namespace platform
