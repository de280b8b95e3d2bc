#pragma once
// A runtime on fake platform services, with an empty scene to build elements in.

#include "engine/AudioLibrary.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/gfx/SpriteLibrary.h"
#include "platform/FakeDevice.h"
#include "platform/FakeHttpClient.h"
#include "platform/MemoryPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

class RuntimeFixture : public ::testing::Test {
protected:
    RuntimeFixture()
    {
        log.setEchoToStderr(false);
        engine::registerEngineComponents(registry);
        runtime = std::make_unique<engine::Runtime>(engine::RuntimeServices{
            log, http, prefs, device, registry, sprites, audio, nullptr, std::filesystem::temp_directory_path(), 1});
    }

    engine::Log log;
    platform::FakeHttpClient http;
    platform::MemoryPrefs prefs;
    platform::FakeDevice device;
    engine::ComponentRegistry registry;
    engine::SpriteLibrary sprites;
    engine::AudioLibrary audio;
    std::unique_ptr<engine::Runtime> runtime;
};
