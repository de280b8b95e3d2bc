#pragma once
// A runtime with no window and no network: the platform fakes (scripted HTTP, in-memory settings, a
// fixed device), empty sprite and audio libraries, no audio output and seed 1. Tests and benchmarks
// build on it and add their own components, art and game services. The services are public so a
// test can script and inspect them; the runtime is built last and ends first.

#include "engine/AudioLibrary.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/gfx/SpriteLibrary.h"
#include "platform/FakeDevice.h"
#include "platform/FakeHttpClient.h"
#include "platform/MemoryPrefs.h"

#include <filesystem>
#include <memory>
#include <string>

namespace test_support {

enum class EngineComponents { Registered, NotRegistered };

struct HeadlessOptions {
    std::filesystem::path sceneDirectory{}; // holds NAME.json for loadSceneNow; empty: no scene files
    EngineComponents engineComponents = EngineComponents::Registered;
    std::string deviceId = "0123456789abcdef";
    platform::HttpClient* http = nullptr; // a client to use instead of the scripted one
    engine::AudioOutput* audioOutput = nullptr; // null: silent
};

class HeadlessRuntime {
public:
    explicit HeadlessRuntime(HeadlessOptions options = {});
    ~HeadlessRuntime();
    HeadlessRuntime(const HeadlessRuntime&) = delete;
    HeadlessRuntime& operator=(const HeadlessRuntime&) = delete;

    [[nodiscard]] engine::Runtime& runtime() const { return *runtime_; }
    [[nodiscard]] const std::filesystem::path& sceneDirectory() const { return sceneDirectory_; }
    // Ends the run now, for services the test owns that must outlive the runtime.
    void shutdown() { runtime_.reset(); }

    engine::Log log;
    platform::FakeHttpClient http;
    platform::MemoryPrefs prefs;
    platform::FakeDevice device;
    engine::ComponentRegistry registry;
    engine::SpriteLibrary sprites;
    engine::AudioLibrary audio;

private:
    std::filesystem::path sceneDirectory_;
    std::unique_ptr<engine::Runtime> runtime_;
};

} // namespace test_support
