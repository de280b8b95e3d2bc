// Every scene of scenes/ loads with a clean log in a headless game registered as the program registers
// itself: no unknown class, field or path, no binding that could not run. The scenes are found, not
// listed: a file that no other scene file includes is a scene; the included parts are loaded with the
// scenes that include them.

#include "app/AppComponents.h"
#include "app/GameHooks.h"
#include "app/StartArt.h"
#include "core/BuildSettings.h"
#include "tests/support/HeadlessRuntime.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#ifndef PILLOWICK_SOURCE_DIR
#error "PILLOWICK_SOURCE_DIR must be defined by the test's CMakeLists.txt"
#endif

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

void collectIncludes(const json& value, std::set<std::string>& included)
{
    if (value.is_object()) {
        if (auto it = value.find("include"); it != value.end() && it->is_string())
            included.insert(it->get<std::string>());
        for (const json& item : value)
            collectIncludes(item, included);
    } else if (value.is_array()) {
        for (const json& item : value)
            collectIncludes(item, included);
    }
}

// The names of the files under `directory` that no file there includes ("TurnWheel", not "shell/Overlay").
std::vector<std::string> sceneNames(const fs::path& directory)
{
    std::set<std::string> files;
    std::set<std::string> included;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        files.insert(fs::relative(entry.path(), directory).replace_extension().generic_string());
        std::ifstream in(entry.path());
        collectIncludes(json::parse(in, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true), included);
    }
    std::vector<std::string> scenes;
    for (const std::string& file : files) {
        if (!included.contains(file))
            scenes.push_back(file);
    }
    return scenes;
}

// The warning and error lines of loading `scene` (and of its first frame), or why it did not load.
std::vector<std::string> problemsLoading(const fs::path& directory, const std::string& scene)
{
    // Declared before the runtime: they outlive it.
    core::BuildSettings settings;
    settings.serverAddress = "https://game.test";
    settings.connectivityUrl = "https://game.test/ping";
    settings.passwordPrefix = "PreF";
    settings.passwordSuffix = "SufX";
    app::ServiceKeeper services;
    test_support::HeadlessRuntime game({.sceneDirectory = directory});
    game.log.setEchoToStderr(false);
    app::registerAppComponents(game.registry);
    app::registerGameComponents(game.registry);
    app::registerStartArt(game.sprites);
    app::registerGameAssets(game.sprites, game.audio);
    game.runtime().provide<core::BuildSettings>(settings);
    app::registerGameServices(services, game.runtime(), settings, app::RunMode::Headless);

    std::vector<std::string> problems;
    if (!game.runtime().loadSceneNow(scene))
        problems.push_back("scene '" + scene + "' did not load");
    else
        game.runtime().frame(1.0 / 60.0);
    for (const engine::LogLine& line : game.log.lines()) {
        if (line.level != engine::LogLine::Level::Info)
            problems.push_back(std::string(engine::levelName(line.level)) + ": " + line.text);
    }
    return problems;
}

TEST(SceneFiles, EverySceneLoadsWithACleanLog)
{
    const fs::path directory = fs::path(PILLOWICK_SOURCE_DIR) / "scenes";
    std::vector<std::string> scenes = sceneNames(directory);
    EXPECT_GE(scenes.size(), 3u);
    for (const std::string& scene : scenes) {
        std::vector<std::string> problems = problemsLoading(directory, scene);
        std::string listed;
        for (const std::string& problem : problems)
            listed += "\n  " + problem;
        EXPECT_TRUE(problems.empty()) << "scene " << scene << ":" << listed;
    }
}

// The check above catches a misspelt binding: the same load of a scene that has one reports it.
TEST(SceneFiles, AMisspeltBindingIsReportedByTheSceneLoad)
{
    const fs::path directory = fs::temp_directory_path() / ("pillowick-scene-files-" + std::to_string(::getpid()));
    fs::create_directories(directory);
    std::ofstream(directory / "Misspelt.json") << R"({"elements": [{"name": "Canvas", "children": [
        {"name": "Claim", "components": [{"type": "Button",
            "onClick": [{"component": "Manager", "operation": "claimRewardGenral"}]}]}]}]})";

    std::vector<std::string> problems = problemsLoading(directory, "Misspelt");
    fs::remove_all(directory);

    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("error: scene 'Misspelt'"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("element 'Canvas/Claim'"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("onClick binding Manager.claimRewardGenral: Manager offers no operation"),
        std::string::npos)
        << problems[0];
}

} // namespace
