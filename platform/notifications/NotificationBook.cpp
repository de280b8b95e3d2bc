/*
 * Keeps notifications in two lists, waiting and shown, and turns the whole book into JSON text and
 * back. An added notification enters the scheduled list under a fresh id, and deliverDue moves it
 * to the displayed list once its time has come. toText writes the channels, both lists and the
 * next id; fromText needs all of them to be readable, so a caller gets a complete book or none.
 */
#include "platform/notifications/NotificationBook.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

using Json = nlohmann::json;

// The keys written here are the ones notificationFrom asks for, so a renamed key has to change in
// both places.
Json toJson(const Notification& notification)
{
    return {{"id", notification.id},
            {"channel", notification.channelId},
            {"title", notification.title},
            {"text", notification.text},
            {"fire_at", formatLocalDateTime(notification.fireAt)}};
}

// Gives nullopt only for an unreadable fire time. A missing key or a wrong type throws from at()
// or get(), and fromText catches that.
std::optional<Notification> notificationFrom(const Json& json)
{
    std::optional<LocalSeconds> fireAt = parseLocalDateTime(json.at("fire_at").get<std::string>());
    if (!fireAt)
        return std::nullopt;
    return Notification {json.at("id").get<std::int32_t>(), json.at("channel").get<std::string>(),
                         json.at("title").get<std::string>(), json.at("text").get<std::string>(), *fireAt};
}

// On false the list still holds the entries read before the bad one, so the caller has to drop it,
// as fromText does by abandoning its book.
bool readList(const Json& json, const char* key, std::vector<Notification>& list)
{
    for (const Json& entry : json.at(key)) {
        std::optional<Notification> notification = notificationFrom(entry);
        if (!notification)
            return false;
        list.push_back(std::move(*notification));
    }
    return true;
}

} // namespace

void NotificationBook::registerChannel(const NotificationChannel& channel)
{
    // Replacing in place keeps one entry per id and leaves the channel order unchanged.
    auto same = std::find_if(channels_.begin(), channels_.end(), [&](const auto& known) { return known.id == channel.id; });
    if (same != channels_.end())
        *same = channel;
    else
        channels_.push_back(channel);
}

void NotificationBook::cancelAll()
{
    // nextId_ is not reset, so a later add never repeats the id of a cancelled notification.
    scheduled_.clear();
    displayed_.clear();
}

std::int32_t NotificationBook::add(std::string_view title, std::string_view text, std::string_view channelId,
                                   LocalSeconds fireAt)
{
    std::int32_t id = nextId_++;
    scheduled_.push_back({id, std::string(channelId), std::string(title), std::string(text), fireAt});
    return id;
}

std::vector<Notification> NotificationBook::deliverDue(LocalSeconds now)
{
    std::vector<Notification> due;
    // Waiting entries go to the front and due ones behind them; a fire time equal to now is due.
    // With now 12:00 and fire times 12:05, 12:00 and 11:50, the first one stays and the sort below
    // returns 11:50, then 12:00. Both steps are stable, so equal times keep the order they were
    // scheduled in.
    auto firing = std::stable_partition(scheduled_.begin(), scheduled_.end(), [&](const auto& n) { return n.fireAt > now; });
    due.assign(firing, scheduled_.end());
    scheduled_.erase(firing, scheduled_.end());
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.fireAt < b.fireAt; });
    displayed_.insert(displayed_.end(), due.begin(), due.end());
    return due;
}

std::string NotificationBook::toText() const
{
    Json channels = Json::array();
    for (const NotificationChannel& channel : channels_)
        channels.push_back({{"id", channel.id}, {"name", channel.name}, {"description", channel.description},
                            {"importance", channel.importance}});
    Json scheduled = Json::array();
    for (const Notification& notification : scheduled_)
        scheduled.push_back(toJson(notification));
    Json displayed = Json::array();
    for (const Notification& notification : displayed_)
        displayed.push_back(toJson(notification));
    return Json {{"channels", channels}, {"scheduled", scheduled}, {"displayed", displayed}, {"next_id", nextId_}}.dump();
}

std::optional<NotificationBook> NotificationBook::fromText(std::string_view text)
{
    // With exceptions off, malformed text yields a discarded value, which is not an object either,
    // so one test covers both cases.
    Json json = Json::parse(text, nullptr, false);
    if (!json.is_object())
        return std::nullopt;
    try {
        NotificationBook book;
        for (const Json& channel : json.at("channels"))
            book.channels_.push_back({channel.at("id").get<std::string>(), channel.at("name").get<std::string>(),
                                      channel.at("description").get<std::string>(), channel.at("importance").get<std::int32_t>()});
        if (!readList(json, "scheduled", book.scheduled_) || !readList(json, "displayed", book.displayed_))
            return std::nullopt;
        // Restoring the counter lets ids continue after a reload instead of starting again at 1.
        book.nextId_ = json.at("next_id").get<std::int32_t>();
        return book;
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

} // namespace platform
