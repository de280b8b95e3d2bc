#pragma once
// A headless runtime on the platform fakes, stepped in 1/60 s frames, for the engine's tests.

#include "engine/detail/Scheduler.h"
#include "tests/support/HeadlessRuntime.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

namespace engine::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

// A scene directory of its own under the system's temporary folder, removed afterwards.
class SceneFolder {
public:
    SceneFolder();
    ~SceneFolder();
    SceneFolder(const SceneFolder&) = delete;
    SceneFolder& operator=(const SceneFolder&) = delete;

    void write(std::string_view name, std::string_view json) const; // NAME.json, subfolders allowed
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct TestRuntime : test_support::HeadlessRuntime {
    explicit TestRuntime(std::filesystem::path sceneDirectory = {})
        : HeadlessRuntime({.sceneDirectory = std::move(sceneDirectory)})
    {
    }
    explicit TestRuntime(test_support::HeadlessOptions options) : HeadlessRuntime(std::move(options)) { }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            runtime().frame(kFrame);
    }
    [[nodiscard]] Element& root() const { return runtime().scene().root(); }
};

} // namespace engine::testing
