// Costs the main loop pays per server answer and per settings save.
#include "platform/FloatText.h"
#include "platform/JsonAnswer.h"
#include "platform/SqlitePrefs.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

// Times three small costs separately: parsing an answer and reading one field of it, turning a
// float into text, and changing and saving one setting in a SQLite file kept in a temporary
// directory.
void readCoinsAnswer(benchmark::State& state)
{
    constexpr std::string_view body = R"({"error":"false","coins":1200,"redeem":"0","user_id":"42","reffer_code":"0",)"
                                      R"("is_ban":"0","reward_old":"2023-12-12 12:12:12","review":"1"})";
    for (auto _ : state) {
        auto answer = platform::JsonAnswer::parse(body);
        benchmark::DoNotOptimize(answer->text("coins"));
    }
}
BENCHMARK(readCoinsAnswer);

void writeFloatText(benchmark::State& state)
{
    float value = 0.00001f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::floatText(value));
        // Creeps up so that passes convert different numbers; about 23,000 of them lead from
        // 0.00001 to 0.0001.
        value *= 1.0001f;
    }
}
BENCHMARK(writeFloatText);

// One durable save (fsync) of a balance change: what every claim costs on the main thread.
void saveOneSetting(benchmark::State& state)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "pillowick-bench-XXXXXX").string();
    // mkdtemp fills in the X's in the string itself, so pattern then names the real directory.
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    {
        auto opened = platform::SqlitePrefs::open(std::filesystem::path(pattern) / "prefs.sqlite", [](std::string_view) { });
        std::int32_t coins = 500;
        for (auto _ : state) {
            // Each pass stores a new balance, 501 first, so no save repeats the last value.
            opened.prefs->setInt("totalGold", ++coins);
            benchmark::DoNotOptimize(opened.prefs->save());
        }
    }
    // The inner block has ended, so opened is destroyed before its directory is removed.
    std::filesystem::remove_all(pattern);
}
BENCHMARK(saveOneSetting)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
