#pragma once
// Warnings that would otherwise repeat every frame (a missing sprite, a missing font) are written
// to the log the first time only.

#include <string>
#include <unordered_set>

namespace engine {
class Log;
}

namespace frontend {

class OnceWarnings {
public:
    // `log` may be null: nothing is written then.
    explicit OnceWarnings(engine::Log* log)
        : log_(log)
    {
    }
    void warn(const std::string& message);

private:
    engine::Log* log_;
    std::unordered_set<std::string> written_;
};

} // namespace frontend
