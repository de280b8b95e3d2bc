#pragma once
// What one run of `pillowick` is told: the build settings the game reads, where its data lives, which
// device it pretends to be, the random seed and how it runs (window, headless, driven). Every value has
// an embedded default, so the program runs with no set-up against a local server.

#include "core/BuildSettings.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct AppConfig {
    core::BuildSettings build;
    std::filesystem::path dataDir;    // holds prefs.db
    std::string deviceIdOverride;     // empty: the machine's own id
    std::optional<std::uint64_t> seed; // empty: a fresh seed, written to the log
    bool headless = false;
    bool drive = false;               // the automation driver on stdin/stdout (implies headless)
    std::optional<std::int64_t> frames; // headless without the driver: run this many frames, then quit
    std::optional<double> sceneTour;    // windowed: seconds on each scene of the tour, then quit
    std::chrono::milliseconds httpTimeout{30'000};
    std::optional<std::filesystem::path> configFile; // the file the values came from, if any
};

// The embedded defaults.
inline constexpr const char* kDefaultServerUrl = "http://127.0.0.1:8080";
inline constexpr const char* kDefaultConnectivityUrl = "http://127.0.0.1:8080/ping";
inline constexpr const char* kDefaultPackageId = "com.pillowick.game";
inline constexpr const char* kDefaultCarGameId = "com.pillowick.car";
inline constexpr const char* kDefaultCatGameId = "com.pillowick.cat";
inline constexpr const char* kDefaultStoreHost = "play.google.com";
// Ends in the two digits of the version code, which the version gate reads.
inline constexpr const char* kDefaultVersionName = "1.0.10";
inline constexpr double kDefaultHttpTimeoutSeconds = 30;
// The device password prefix and suffix are 4 characters each (core::Methods builds the password).
inline constexpr std::size_t kPasswordPartLength = 4;

} // namespace app
