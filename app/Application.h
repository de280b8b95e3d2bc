#pragma once
// One run of the game: builds the platform services (HTTP client, settings store in the data
// directory, desktop device), the log, the component registry with every layer's classes, the sprite
// and sound libraries and the runtime; hands the build settings and the game services to the runtime;
// loads the start-up scene "Start" with no frame run yet; then runs in one of three ways: a window,
// headless on its own, or headless under the automation driver. The settings are saved when the
// application pauses and when it ends.

#include "app/AppConfig.h"
#include "app/ConfigLoader.h"

#include <iosfwd>
#include <memory>
#include <string>

namespace engine {
class Runtime;
class Log;
}

namespace app {

class Application {
public:
    explicit Application(AppConfig config, EnvironmentLookup environment = processEnvironment);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Everything up to the loaded start-up scene. Empty on success, else why it cannot start.
    [[nodiscard]] std::string start();

    // The ways to run, after start(). Each returns the process exit code.
    int runDriver(std::istream& in, std::ostream& out);
    int runHeadless();
    int runWindowed();
    // Picks the way the configuration asks for; the driver reads `in` and answers on `out`.
    int run(std::istream& in, std::ostream& out);

    [[nodiscard]] bool saveSettings();
    [[nodiscard]] engine::Runtime& runtime();
    [[nodiscard]] engine::Log& log();
    [[nodiscard]] const AppConfig& config() const { return config_; }

private:
    struct Parts;
    [[nodiscard]] std::string prepareDataDir();

    AppConfig config_;
    EnvironmentLookup environment_;
    std::unique_ptr<Parts> parts_;
};

} // namespace app
