/*
 * Makes a temporary directory for scene files, writes JSON into it and removes it with its
 * contents.
 */
#include "TestRuntime.h"

#include <atomic>
#include <unistd.h>

namespace engine::testing {

SceneFolder::SceneFolder()
{
    // The process id separates test processes running side by side; the counter separates folders
    // within one.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path()
        / ("pillowick-engine-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

SceneFolder::~SceneFolder()
{
    // With an error_code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void SceneFolder::write(std::string_view name, std::string_view json) const
{
    std::filesystem::path file = path_ / (std::string(name) + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json;
}

} // namespace engine::testing
