// What the desktop notification service costs the main loop: the look for due reminders the banner's
// host makes every frame, and scheduling the reminder at a claim (three changes, each written back to
// the settings store and saved), in memory and on the SQLite store.
#include "platform/MemoryPrefs.h"
#include "platform/SqlitePrefs.h"
#include "platform/notifications/DesktopNotificationService.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

const platform::ManualLocalClock kClock {platform::LocalSeconds {std::chrono::seconds {1709287200}}};

void scheduleReminder(platform::DesktopNotificationService& service)
{
    service.cancelAllDisplayed();
    service.cancelAll();
    service.sendNotification("Reward Ready!", "50 coins, 1 free spin!", "chan_1", kClock.now() + 1h);
}

// One frame's look with a reminder pending and none due.
void lookForDueReminders(benchmark::State& state)
{
    platform::MemoryPrefs prefs;
    platform::DesktopNotificationService service(prefs, kClock);
    service.registerChannel({"chan_1", "Local Schedule", "Generic notifications", 3});
    scheduleReminder(service);
    for (auto _ : state)
        benchmark::DoNotOptimize(service.deliverDue());
}
BENCHMARK(lookForDueReminders);

void scheduleInMemory(benchmark::State& state)
{
    platform::MemoryPrefs prefs;
    platform::DesktopNotificationService service(prefs, kClock);
    service.registerChannel({"chan_1", "Local Schedule", "Generic notifications", 3});
    for (auto _ : state)
        scheduleReminder(service);
}
BENCHMARK(scheduleInMemory);

// The same on the durable store: every change is saved at once, so this is three saves.
void scheduleOnSqlite(benchmark::State& state)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "pillowick-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    std::filesystem::path directory = pattern;
    {
        auto opened = platform::SqlitePrefs::open(directory / "prefs.db");
        platform::DesktopNotificationService service(*opened.prefs, kClock);
        service.registerChannel({"chan_1", "Local Schedule", "Generic notifications", 3});
        for (auto _ : state)
            scheduleReminder(service);
    }
    std::filesystem::remove_all(directory);
}
BENCHMARK(scheduleOnSqlite)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
