#pragma once
// The headless runtime on fakes (scripted HTTP, settings in memory, a recording device) with the driver
// on top, for the driver's test scene. Commands go in as JSON text and answers come back parsed.

#include "app/AppComponents.h"
#include "app/Driver.h"
#include "app/StartArt.h"
#include "tests/support/HeadlessRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#ifndef PILLOWICK_SOURCE_DIR
#error "PILLOWICK_SOURCE_DIR must be defined by the test's CMakeLists.txt"
#endif

class DriverHarness : public test_support::HeadlessRuntime {
public:
    DriverHarness()
        : HeadlessRuntime({.sceneDirectory = std::filesystem::path(PILLOWICK_SOURCE_DIR) / "scenes",
              .deviceId = "driver-test-device"})
    {
        app::registerAppComponents(registry);
        app::registerStartArt(sprites);
        driver = std::make_unique<app::Driver>(app::DriverContext{runtime(), &device,
            [this](const std::filesystem::path& path) {
                screenshots.push_back(path);
                return std::string{};
            },
            [this] { return prefs.save(); }});
    }

    nlohmann::json send(const char* line) { return send(std::string(line)); }
    nlohmann::json send(const std::string& line)
    {
        std::string answer = driver->handleLine(line);
        EXPECT_EQ(answer.find('\n'), std::string::npos);
        return nlohmann::json::parse(answer);
    }
    nlohmann::json sendCommand(const nlohmann::json& command) { return send(command.dump()); }

    std::unique_ptr<app::Driver> driver;
    std::vector<std::filesystem::path> screenshots;
};
