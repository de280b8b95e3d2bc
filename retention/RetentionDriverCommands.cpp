/*
 * Lets the automation driver inspect the desktop notifications and steer the simulated store
 * review. driverCommands() pairs each command name with a lambda that passes the JSON on to its
 * handler. A handler fetches the service by its platform interface, narrows it to the desktop or
 * simulated class, and refuses when that fails. The notifications command reads state, while the
 * review command may first set two results and then reports them.
 */
#include "retention/RetentionDriverCommands.h"

#include "engine/Runtime.h"
#include "platform/notifications/DesktopNotificationService.h"
#include "platform/review/SimulatedStoreReview.h"

#include <optional>
#include <string>

namespace retention {

namespace {

using Json = nlohmann::json;

Json refused(std::string error) { return {{"ok", false}, {"error", std::move(error)}}; }

Json listed(const std::vector<platform::Notification>& notifications)
{
    // Starting from an explicit array makes an empty list come out as [] and not as null.
    Json list = Json::array();
    for (const platform::Notification& notification : notifications)
        list.push_back({{"id", notification.id},
                        {"channel", notification.channelId},
                        {"title", notification.title},
                        {"text", notification.text},
                        {"fire_at", platform::formatLocalDateTime(notification.fireAt)}});
    return list;
}

// "ok" -> true, "error" -> false; nothing when absent; `valid` false for any other value.
std::optional<bool> outcome(const Json& command, const char* key, bool& valid)
{
    // This test must come first: operator[] on a const JSON object requires the key to exist.
    if (!command.contains(key))
        return std::nullopt;
    const Json& value = command[key];
    if (value == "ok")
        return true;
    if (value == "error")
        return false;
    // The flag is cleared here and never set back to true, so one variable can collect the verdict
    // of several calls.
    valid = false;
    return std::nullopt;
}

const char* outcomeName(bool succeeds) { return succeeds ? "ok" : "error"; }

} // namespace

std::vector<DriverCommand> driverCommands(engine::Runtime& runtime)
{
    // The lambdas hold the runtime by reference, so it must outlive the returned commands.
    return {{"notifications", [&runtime](const Json& command) { return driveNotifications(runtime, command); }},
            {"review", [&runtime](const Json& command) { return driveReview(runtime, command); }}};
}

Json driveNotifications(engine::Runtime& runtime, const Json&)
{
    // dynamic_cast passes null through, so the one check below covers both no service and a
    // service of another class.
    auto* service = dynamic_cast<platform::DesktopNotificationService*>(runtime.service<platform::NotificationService>());
    if (!service)
        return refused("the desktop notification service is not running");
    const platform::NotificationBook& book = service->book();
    Json channels = Json::array();
    for (const platform::NotificationChannel& channel : book.channels())
        channels.push_back({{"id", channel.id}, {"name", channel.name}, {"description", channel.description},
                            {"importance", channel.importance}});
    return {{"ok", true},
            {"channels", channels},
            {"scheduled", listed(book.scheduled())},
            {"displayed", listed(book.displayed())},
            {"now", platform::formatLocalDateTime(service->now())}};
}

Json driveReview(engine::Runtime& runtime, const Json& command)
{
    auto* store = dynamic_cast<platform::SimulatedStoreReview*>(runtime.service<platform::StoreReview>());
    if (!store)
        return refused("the simulated store review is not running");
    bool valid = true;
    std::optional<bool> request = outcome(command, "request", valid);
    std::optional<bool> launch = outcome(command, "launch", valid);
    // Both keys are parsed before either is applied. With request "ok" and launch "maybe", the
    // command stops here and the request setting stays as it was.
    if (!valid)
        return refused("\"request\" and \"launch\" take \"ok\" or \"error\"");
    // This asks whether the key was given, not whether it said "ok"; an absent key leaves the
    // setting alone.
    if (request)
        store->requestSucceeds = *request;
    if (launch)
        store->launchSucceeds = *launch;
    return {{"ok", true},
            {"request", outcomeName(store->requestSucceeds)},
            {"launch", outcomeName(store->launchSucceeds)},
            {"requests", store->requests()},
            {"launches", store->launches()}};
}

} // namespace retention
