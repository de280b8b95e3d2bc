#pragma once
// The raw values of the configuration keys as one source gives them (the JSON file or the command
// line), each unset until that source names it. Sources are stacked with overlay(), the later winning,
// then checked and turned into an AppConfig by loadConfig().

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace app {

struct ConfigValues {
    std::optional<std::string> serverUrl;
    std::optional<std::string> connectivityUrl;
    std::optional<std::string> packageId;
    std::optional<std::string> carGameId;
    std::optional<std::string> catGameId;
    std::optional<std::string> storeHost;
    std::optional<std::string> passwordPrefix;
    std::optional<std::string> passwordSuffix;
    std::optional<std::string> versionName;
    std::optional<std::string> dataDir;
    std::optional<std::string> deviceId;
    std::optional<std::uint64_t> seed;
    std::optional<bool> headless;
    std::optional<bool> drive;
    std::optional<double> httpTimeout; // seconds
    std::optional<std::int64_t> frames;
    std::optional<double> sceneTour; // seconds a scene

    // Every value `winner` sets replaces this one's.
    void overlay(const ConfigValues& winner);
};

// One configuration key: its name in the file ("server_url"), its option ("--server-url") and where
// its value goes. Secret keys never have their values shown anywhere.
struct ConfigKey {
    using Member = std::variant<std::optional<std::string> ConfigValues::*,
        std::optional<std::uint64_t> ConfigValues::*,
        std::optional<bool> ConfigValues::*,
        std::optional<double> ConfigValues::*,
        std::optional<std::int64_t> ConfigValues::*>;
    std::string_view name;
    std::string_view description;
    Member member;
    bool secret = false;

    [[nodiscard]] std::string optionName() const; // "--" and the name with hyphens
};

[[nodiscard]] std::span<const ConfigKey> configKeys();
[[nodiscard]] const ConfigKey* findConfigKey(std::string_view name);

} // namespace app
