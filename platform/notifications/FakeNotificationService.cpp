/*
 * Records the name of each service call and then applies it to a real notification book in memory,
 * so a test can check both the order of calls and their effect. Time stands still until the test
 * moves the clock.
 */
#include "platform/notifications/FakeNotificationService.h"

namespace platform {

void FakeNotificationService::registerChannel(const NotificationChannel& channel)
{
    calls_.emplace_back("registerChannel");
    book_.registerChannel(channel);
}

void FakeNotificationService::cancelAllDisplayed()
{
    calls_.emplace_back("cancelAllDisplayed");
    book_.cancelAllDisplayed();
}

void FakeNotificationService::cancelAll()
{
    calls_.emplace_back("cancelAll");
    book_.cancelAll();
}

void FakeNotificationService::cancelAllScheduled()
{
    calls_.emplace_back("cancelAllScheduled");
    book_.cancelAllScheduled();
}

std::int32_t FakeNotificationService::sendNotification(std::string_view title, std::string_view text,
                                                       std::string_view channelId, LocalSeconds fireAt)
{
    calls_.emplace_back("sendNotification");
    return book_.add(title, text, channelId, fireAt);
}

// The clock moves first, so entries due exactly at the new time are included. This adds nothing to
// calls().
void FakeNotificationService::advance(std::chrono::seconds by)
{
    clock.advance(by);
    (void)book_.deliverDue(clock.now());
}

} // namespace platform
