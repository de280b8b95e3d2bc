/*
 * Picks the folder to load scenes from by testing places in a fixed order and taking the first
 * that holds Start.json. When none does, the result carries an empty path and a text saying how to
 * set the folder.
 */
#include "app/SceneDirectory.h"

#include <system_error>
#include <vector>

#ifndef PILLOWICK_SOURCE_DIR
#error "PILLOWICK_SOURCE_DIR must name the source tree (set by app/CMakeLists.txt)"
#endif

namespace app {

namespace {

// The error_code overload reports trouble without throwing, so a folder that is missing or can't
// be read simply counts as not holding the scene.
bool holdsStartScene(const std::filesystem::path& directory)
{
    std::error_code error;
    return std::filesystem::is_regular_file(directory / "Start.json", error);
}

// Where the scene data may lie when PILLOWICK_SCENES does not say: beside the program, then the source tree.
std::vector<std::filesystem::path> sceneDirectoryCandidates(const std::filesystem::path& executable)
{
    std::vector<std::filesystem::path> candidates;
    if (!executable.empty()) {
        // For /opt/game/bin/play this gives /opt/game/bin, so the candidates are /opt/game/scenes
        // and /opt/game/share/pillowick/scenes.
        std::filesystem::path bin = executable.parent_path();
        candidates.push_back(bin.parent_path() / "scenes");
        candidates.push_back(bin.parent_path() / "share" / "pillowick" / "scenes");
    }
    candidates.push_back(std::filesystem::path(PILLOWICK_SOURCE_DIR) / "scenes");
    return candidates;
}

} // namespace

SceneDirectoryResult findSceneDirectory(const EnvironmentLookup& environment, const std::filesystem::path& executable)
{
    // An empty variable counts as unset. A filled one is final: if it names a wrong folder, the
    // search ends with an error instead of falling back to another place.
    if (auto overridden = environment("PILLOWICK_SCENES"); overridden && !overridden->empty()) {
        if (holdsStartScene(*overridden))
            return {*overridden, {}};
        return {{}, "PILLOWICK_SCENES=" + *overridden + " holds no Start.json; point it at the scenes/ folder"};
    }
    for (const std::filesystem::path& candidate : sceneDirectoryCandidates(executable)) {
        if (holdsStartScene(candidate))
            return {candidate.lexically_normal(), {}};
    }
    return {{}, "no scene data found (looked beside the program and in " PILLOWICK_SOURCE_DIR
                "/scenes); set PILLOWICK_SCENES to the scenes/ folder"};
}

std::filesystem::path executablePath()
{
    // If the link can't be read, the empty path makes sceneDirectoryCandidates leave out the
    // places beside the program.
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : path;
}

} // namespace app
