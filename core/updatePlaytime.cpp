/*
 * Measures play time as the difference between two readings of the game clock and posts it from a
 * routine that does not look at the answer.
 */
#include "core/updatePlaytime.h"

#include "core/ServerClient.h"
#include "engine/Runtime.h"

#include <cstdint>

namespace core {

void updatePlaytime::onApplicationPause(bool /*paused*/)
{
    makeUpdatetime();
}

void updatePlaytime::makeUpdatetime()
{
    auto now = static_cast<float>(runtime().clock().time);
    // Must come before playtime_old moves on: reports at 100 s and 130.5 s give 30.5, and the next
    // interval starts at 130.5.
    playtime = now - playtime_old;
    playtime_old = now;
    startRoutine(putPlaytime());
}

engine::Routine updatePlaytime::putPlaytime()
{
    // Whole seconds, truncated toward zero: 95.7 s of play is reported as 95.
    platform::HttpRequest report = ServerClient::of(runtime()).putPlaytime(static_cast<std::int32_t>(playtime));
    co_await engine::request(std::move(report));
}

void updatePlaytime::fields(engine::FieldVisitor& v)
{
    v.field("playtime_old", playtime_old);
    v.field("playtime", playtime);
}

} // namespace core
