#pragma once
// Builds the run's AppConfig from the command line and the optional JSON file given by --config, the
// command line winning, over the embedded defaults; then checks it. Every failure is one clear line
// that says what to change; none of them shows the password prefix or suffix, and neither does --help.

#include "app/AppConfig.h"

#include <functional>
#include <optional>
#include <string>

namespace app {

struct ConfigOutcome {
    enum class Action { Run, ExitWithHelp, ExitWithError };
    Action action = Action::Run;
    AppConfig config;       // valid when action == Run
    std::string message;    // the help text, or the error
    int exitCode = 0;
};

// Reads an environment variable (empty optional when unset); tests pass their own.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
[[nodiscard]] std::optional<std::string> processEnvironment(const char* name);

[[nodiscard]] ConfigOutcome loadConfig(int argc, const char* const* argv,
    const EnvironmentLookup& environment = processEnvironment);

// The device password prefix and suffix a build uses when none are configured.
[[nodiscard]] std::string defaultPasswordPrefix();
[[nodiscard]] std::string defaultPasswordSuffix();

} // namespace app
