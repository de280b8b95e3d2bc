#pragma once
// The platform services of the retention features as the desktop game runs them: the notification
// service (schedule and shade in the settings store, due reminders shown as an in-game banner) and the
// simulated store review. The app makes one for the run (app/GameServices.cpp); it provides both to
// the runtime and puts their host on a persistent element, which each frame steps the store review
// and shows the reminders that fell due (also those that fell due while the game was closed).
//
// Which clock the notifications read: the machine's local time with a window; headless, the local
// time at start plus the game time run since, so that `advance` in the driver (or a test's frames)
// moves reminders toward their fire time like everything else.

#include "platform/notifications/DesktopNotificationService.h"
#include "platform/notifications/LocalClock.h"
#include "platform/review/SimulatedStoreReview.h"

#include <memory>

namespace engine {
class Runtime;
}

namespace retention {

class RetentionServices {
public:
    enum class NotificationClock { System, GameTime };

    RetentionServices(engine::Runtime& runtime, NotificationClock clock);
    ~RetentionServices();
    RetentionServices(const RetentionServices&) = delete;
    RetentionServices& operator=(const RetentionServices&) = delete;

    [[nodiscard]] platform::DesktopNotificationService& notifications() { return *notifications_; }
    [[nodiscard]] platform::SimulatedStoreReview& review() { return review_; }

private:
    std::unique_ptr<platform::LocalClock> clock_;
    std::unique_ptr<platform::DesktopNotificationService> notifications_;
    platform::SimulatedStoreReview review_;
};

} // namespace retention
