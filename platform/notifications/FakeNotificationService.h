#pragma once
// A NotificationService for tests: the book in memory, a clock the test moves, and every call
// recorded by name in order ("registerChannel", "cancelAllDisplayed", "cancelAll",
// "cancelAllScheduled", "sendNotification"), so a test can tell the three cancels apart.

#include "platform/notifications/NotificationBook.h"
#include "platform/notifications/NotificationService.h"

#include <string>
#include <vector>

namespace platform {

class FakeNotificationService final : public NotificationService {
public:
    // 2024-03-01 10:00:00 local time unless the test says otherwise.
    explicit FakeNotificationService(LocalSeconds start = LocalSeconds {std::chrono::seconds {1709287200}}) : clock(start) { }

    ManualLocalClock clock;

    [[nodiscard]] LocalSeconds now() const override { return clock.now(); }
    void registerChannel(const NotificationChannel& channel) override;
    void cancelAllDisplayed() override;
    void cancelAll() override;
    void cancelAllScheduled() override;
    std::int32_t sendNotification(std::string_view title, std::string_view text, std::string_view channelId,
                                  LocalSeconds fireAt) override;

    // Moves the clock and displays what fell due.
    void advance(std::chrono::seconds by);

    [[nodiscard]] const NotificationBook& book() const { return book_; }
    [[nodiscard]] const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

private:
    NotificationBook book_;
    std::vector<std::string> calls_;
};

} // namespace platform
