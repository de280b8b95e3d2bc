// Scene data checked before anything runs: a class name registered twice is refused, and a button
// binding whose class is not registered or does not offer the operation is an error in the log when
// the scene loads, naming the scene, the element and the binding.

#include "TestRuntime.h"

#include "engine/ComponentRegistry.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

// The name given to the macro, not the C++ class name, is the one the registry and the scene data
// use: add<Claw>() registers "ClawController".
class Claw final : public Component {
    PILLOWICK_COMPONENT(ClawController)
public:
    // The two names a binding may use, one without and one with an argument. The bodies are empty
    // because the test checks names at load and presses no button.
    void operations(Operations& o) override
    {
        o.add("claimRewardGeneral", [] { });
        o.addWithArgument("ControlButtons", [](std::string_view) { });
    }
};

// Keeps the log's order, so a test can match errors by index.
std::vector<std::string> errorLines(const Log& log)
{
    std::vector<std::string> lines;
    for (const LogLine& line : log.lines()) {
        if (line.level == LogLine::Level::Error)
            lines.push_back(line.text);
    }
    return lines;
}

TEST(SceneChecks, AClassNameRegisteredTwiceIsRefused)
{
    ComponentRegistry registry;
    registry.add<Claw>();
    try {
        // Uses the same name through an explicit factory and must throw. If it returned, FAIL()
        // would end the test there.
        registry.add("ClawController", [] { return std::make_unique<Claw>(); });
        FAIL() << "the second registration was accepted";
    } catch (const std::logic_error& refused) {
        EXPECT_NE(std::string(refused.what()).find("'ClawController' is registered twice"), std::string::npos)
            << refused.what();
    }
    // The refusal leaves the first registration in place.
    EXPECT_TRUE(registry.has("ClawController"));
}

TEST(SceneChecks, BindingsThatCannotRunAreErrorsNamingSceneElementAndBinding)
{
    SceneFolder folder;
    // Six bindings, three of them bad: a misspelled operation, an unregistered class and a
    // misspelled onRelease operation. The good ones, including the only one on Quiet, must add no
    // error, so exactly three are expected.
    folder.write("Menu", R"({"elements": [{"name": "Canvas", "children": [
        {"name": "Play", "components": [{"type": "Button",
            "onClick": [{"component": "ClawController", "operation": "claimRewardGeneral"},
                        {"component": "ClawController", "operation": "claimRewardGenral"},
                        {"component": "Manger", "operation": "updataText"}],
            "onPress": [{"component": "ClawController", "operation": "ControlButtons", "argument": "Left"}],
            "onRelease": [{"component": "ClawController", "operation": "ControlButon", "argument": "Stop"}]}]},
        {"name": "Quiet", "components": [{"type": "Button",
            "onClick": [{"component": "ClawController", "operation": "claimRewardGeneral"}]}]}]}]})");
    // The folder is declared before the runtime that reads from it, so it is destroyed after it.
    TestRuntime test(folder.path());
    // Must precede the load: without it every ClawController binding would be reported as an
    // unregistered class.
    test.registry.add<Claw>();

    ASSERT_TRUE(test.runtime().loadSceneNow("Menu")) << "a bad binding does not stop the load";

    std::vector<std::string> errors = errorLines(test.log);
    ASSERT_EQ(errors.size(), 3u);
    // Each message must carry the full element path, "Canvas/Play", not just the button's name.
    for (const std::string& error : errors) {
        EXPECT_NE(error.find("scene 'Menu'"), std::string::npos) << error;
        EXPECT_NE(error.find("element 'Canvas/Play'"), std::string::npos) << error;
    }
    // Errors come in the order of the bindings: the two from onClick, then the one from onRelease.
    // A known class with a wrong operation and an unknown class get different texts.
    EXPECT_NE(errors[0].find("onClick binding ClawController.claimRewardGenral: ClawController offers no operation "
                             "'claimRewardGenral'"),
        std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("onClick binding Manger.updataText: no component class 'Manger' is registered"),
        std::string::npos)
        << errors[1];
    EXPECT_NE(errors[2].find("onRelease binding ClawController.ControlButon"), std::string::npos) << errors[2];
}

} // namespace
} // namespace engine::testing
