#pragma once
// A runtime on fakes (scripted HTTP, settings in memory, a recording device) with the driver on top,
// started on the driver's test scene. Commands go in as JSON text and answers come back parsed.

#include "app/AppComponents.h"
#include "app/Driver.h"
#include "app/StartArt.h"

#include "engine/AudioLibrary.h"
#include "engine/ComponentRegistry.h"
#include "engine/Runtime.h"
#include "engine/gfx/SpriteLibrary.h"
#include "platform/FakeDevice.h"
#include "platform/FakeHttpClient.h"
#include "platform/MemoryPrefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#ifndef PILLOWICK_SOURCE_DIR
#error "PILLOWICK_SOURCE_DIR must be defined by the test's CMakeLists.txt"
#endif

class DriverHarness {
public:
    DriverHarness()
    {
        engine::registerEngineComponents(registry);
        app::registerAppComponents(registry);
        app::registerStartArt(sprites);
        log.setEchoToStderr(false);
        runtime = std::make_unique<engine::Runtime>(engine::RuntimeServices{log, http, prefs, device, registry, sprites,
            audio, nullptr, std::filesystem::path(PILLOWICK_SOURCE_DIR) / "scenes", 1});
        driver = std::make_unique<app::Driver>(app::DriverContext{*runtime, &device,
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

    engine::Log log;
    platform::FakeHttpClient http;
    platform::MemoryPrefs prefs;
    platform::FakeDevice device{"driver-test-device", "9.9"};
    engine::ComponentRegistry registry;
    engine::SpriteLibrary sprites;
    engine::AudioLibrary audio;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<app::Driver> driver;
    std::vector<std::filesystem::path> screenshots;
};
