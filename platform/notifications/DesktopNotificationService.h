#pragma once
// Local notifications on the desktop. The schedule and the shade live in the settings store (key
// "notifications", JSON text) and are saved at every change, so a reminder scheduled before the game
// closed still fires: a notification whose fire time passed while the game was closed is displayed at
// the next start. Whoever shows notifications on screen (the game's banner) calls deliverDue() once a
// frame and shows what it returns. The clock is passed in, so tests and the headless game own time.
//
// The book is read from the store once, when the service is made, and written back (and saved) at
// every change. A stored text that cannot be read counts as an empty book and is left as it is until
// the next change replaces it.

#include "platform/notifications/NotificationBook.h"
#include "platform/notifications/NotificationService.h"

#include <string_view>
#include <vector>

namespace platform {

class Prefs;

class DesktopNotificationService final : public NotificationService {
public:
    static constexpr std::string_view kStoreKey = "notifications";

    DesktopNotificationService(Prefs& prefs, const LocalClock& clock);

    [[nodiscard]] LocalSeconds now() const override { return clock_.now(); }
    void registerChannel(const NotificationChannel& channel) override;
    void cancelAllDisplayed() override;
    void cancelAll() override;
    void cancelAllScheduled() override;
    std::int32_t sendNotification(std::string_view title, std::string_view text, std::string_view channelId,
                                  LocalSeconds fireAt) override;

    // Displays every scheduled notification that is due now and returns them (usually none).
    std::vector<Notification> deliverDue();
    [[nodiscard]] const NotificationBook& book() const { return book_; }

private:
    void store();

    Prefs& prefs_;
    const LocalClock& clock_;
    NotificationBook book_;
};

} // namespace platform
