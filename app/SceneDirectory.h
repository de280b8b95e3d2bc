#pragma once
// Finds the scene data whatever the working directory: $PILLOWICK_SCENES when set, else beside the
// executable (../scenes, ../share/pillowick/scenes, for an installed copy), else the source tree the
// program was built from. A directory counts when it holds Start.json.

#include "app/ConfigLoader.h"

#include <filesystem>
#include <string>

namespace app {

struct SceneDirectoryResult {
    std::filesystem::path directory;
    std::string error; // empty when found
};

[[nodiscard]] SceneDirectoryResult findSceneDirectory(const EnvironmentLookup& environment,
    const std::filesystem::path& executable);
// This program's own file (/proc/self/exe), or empty when unknown.
[[nodiscard]] std::filesystem::path executablePath();

} // namespace app
