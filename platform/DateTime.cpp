#include "platform/DateTime.h"

#include <array>
// date.h's seconds parser trips GCC 12's maybe-uninitialized analysis once inlined here (a false
// positive: the value is written before every read). Clang has no such warning and would refuse the
// unknown name.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <date/date.h>
#include <sstream>

namespace platform {
namespace {

// Every layout the server may use, tried in turn; the whole text must match one of them.
constexpr std::array layouts {
    "%Y-%m-%d %H:%M:%S",    "%Y-%m-%dT%H:%M:%S",    "%Y-%m-%d %H:%M:%SZ",   "%Y-%m-%dT%H:%M:%SZ",
    "%Y-%m-%d %H:%M:%S%Ez", "%Y-%m-%dT%H:%M:%S%Ez", "%Y-%m-%d %H:%M:%S%z",  "%Y-%m-%dT%H:%M:%S%z",
    "%Y-%m-%d %H:%M",       "%Y-%m-%dT%H:%M",       "%Y-%m-%d",
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

} // namespace

std::optional<SysSeconds> parseDateTime(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;

    std::string const input(text);
    for (char const* layout : layouts) {
        std::istringstream stream(input);
        std::chrono::sys_time<std::chrono::microseconds> time;
        date::from_stream(stream, layout, time);
        if (stream.fail())
            continue;
        if (stream.peek() != std::char_traits<char>::eof())
            continue; // trailing text: try a longer layout, or reject
        return std::chrono::floor<std::chrono::seconds>(time);
    }
    return std::nullopt;
}

std::string formatDateTime(SysSeconds time) { return date::format("%Y-%m-%d %H:%M:%S", time); }

} // namespace platform
