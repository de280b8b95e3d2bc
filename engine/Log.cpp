/*
 * Appends each line to an in-memory list and, while echo is on, to standard error. taken_ is an
 * index into that list marking what take() has already handed out, so write must shift it whenever
 * old lines are dropped.
 */
#include "engine/Log.h"

#include <cstdio>

namespace engine {

namespace {
// A long run keeps logging; the sink keeps the newest lines and forgets the oldest half when full.
constexpr std::size_t kMaxLines = 20000;
}

void Log::info(std::string_view text) { write(LogLine::Level::Info, text); }
void Log::warning(std::string_view text) { write(LogLine::Level::Warning, text); }
void Log::error(std::string_view text) { write(LogLine::Level::Error, text); }

void Log::write(LogLine::Level level, std::string_view text)
{
    if (all_.size() >= kMaxLines) {
        std::size_t dropped = kMaxLines / 2;
        all_.erase(all_.begin(), all_.begin() + static_cast<std::ptrdiff_t>(dropped));
        // With 20000 lines and taken_ at 15000, dropping 10000 leaves it at 5000. At 4000 it
        // becomes 0, and the 6000 dropped lines that were not yet taken are lost to take().
        taken_ = taken_ > dropped ? taken_ - dropped : 0;
    }
    all_.push_back({level, std::string(text)});
    if (echo_) {
        if (level == LogLine::Level::Info)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        else
            std::fprintf(stderr, "%s: %.*s\n", levelName(level).data(), static_cast<int>(text.size()), text.data());
    }
}

std::vector<LogLine> Log::take()
{
    // Copied, not moved: lines() and contains() still see them afterwards.
    std::vector<LogLine> lines(all_.begin() + static_cast<std::ptrdiff_t>(taken_), all_.end());
    taken_ = all_.size();
    return lines;
}

bool Log::contains(std::string_view text) const
{
    for (const LogLine& line : all_) {
        if (line.text.find(text) != std::string::npos)
            return true;
    }
    return false;
}

std::string_view levelName(LogLine::Level level)
{
    switch (level) {
    case LogLine::Level::Info:
        return "info";
    case LogLine::Level::Warning:
        return "warning";
    case LogLine::Level::Error:
        return "error";
    }
    return "info";
}

} // namespace engine
