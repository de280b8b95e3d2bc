#pragma once
// The hourly reminder. On the first run of an install it registers the one notification channel
// ("chan_1", "Local Schedule", "Generic notifications", importance 3) and remembers that in "is_noti".
// After every accepted hourly claim, DailyReward asks it to schedule the reminder: unless
// notifications are switched off ("sett_noti" not 1: then nothing happens, not even a cancel), the
// displayed notifications are cleared, then every notification, and one reminder is sent for the
// device's local time plus one hour, its texts in the language stored under "lang" at that moment.
// So at most one reminder is ever pending, an hour after the latest claim.
//
// The notification service is the platform's (runtime().service<platform::NotificationService>()).

#include "core/NotificationSwitch.h"
#include "engine/Component.h"

#include <string_view>

namespace platform {
class NotificationService;
}

namespace retention {

class NotificationManager final : public engine::Component, public core::NotificationSwitch {
    PILLOWICK_COMPONENT(NotificationManager)
public:
    static constexpr std::string_view NOTI_CHNL_ID = "chan_1";

    void setNotificationSchedule();
    void setNotificationChannel();
    // The settings panel's switch: off writes 0 to "sett_noti" and cancels the scheduled reminder
    // (displayed ones stay); on writes 1 and schedules nothing (the next claim does).
    void switchNotifications(bool on) override;

    void operations(engine::Operations& ops) override;
    void start() override;

private:
    [[nodiscard]] platform::NotificationService* service() const;
};

} // namespace retention
