#pragma once
// Plain log lines, warnings marked, to standard error and to an in-memory sink that tests and the
// driver read. Never log a secret.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LogLine {
    enum class Level { Info, Warning, Error };
    Level level = Level::Info;
    std::string text;
};

class Log {
public:
    void info(std::string_view text);
    void warning(std::string_view text);
    void error(std::string_view text);
    // Lines since the last call.
    [[nodiscard]] std::vector<LogLine> take();
    // All lines kept so far (tests).
    [[nodiscard]] const std::vector<LogLine>& lines() const { return all_; }
    [[nodiscard]] bool contains(std::string_view text) const;
    void setEchoToStderr(bool echo) { echo_ = echo; }

private:
    void write(LogLine::Level level, std::string_view text);
    std::vector<LogLine> all_;
    std::size_t taken_ = 0;
    bool echo_ = true;
};

[[nodiscard]] std::string_view levelName(LogLine::Level level); // "info", "warning", "error"

} // namespace engine
