#include "platform/notifications/LocalClock.h"

#include "platform/DateTime.h"

#include <ctime>

namespace platform {

LocalSeconds SystemLocalClock::now() const
{
    std::time_t utc = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&utc, &local);
    return LocalSeconds {std::chrono::seconds {utc + local.tm_gmtoff}};
}

// A local date-time is written and read like a UTC one: the same calendar fields, no zone.
std::string formatLocalDateTime(LocalSeconds time) { return formatDateTime(SysSeconds {time.time_since_epoch()}); }

std::optional<LocalSeconds> parseLocalDateTime(std::string_view text)
{
    std::optional<SysSeconds> parsed = parseDateTime(text);
    if (!parsed)
        return std::nullopt;
    return LocalSeconds {parsed->time_since_epoch()};
}

} // namespace platform
