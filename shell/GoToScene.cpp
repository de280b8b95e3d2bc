#include "shell/GoToScene.h"

#include "core/Cons.h"
#include "core/Pref.h"
#include "engine/Runtime.h"
#include "platform/Prefs.h"
#include "core/GameTable.h"

#include <cstdlib>
#include <string>

namespace shell {

void GoToScene::start()
{
    DoDelayAction(2.0f);
}

void GoToScene::DoDelayAction(float delayTime)
{
    startRoutine(DelayAction(delayTime));
}

engine::Routine GoToScene::DelayAction(float delayTime)
{
    co_await engine::waitSeconds(delayTime);
    std::int32_t game = core::Pref::PREF_WHICH_GAME.read(runtime().prefs());
    std::string scene(core::sceneNameOfGame(game));
    const std::string fallback(core::sceneNameOfGame(core::Cons::GAME_TURN_WHEEL));
    if (scene.empty()) {
        runtime().log().warning("The stored game (\"which_game\" " + std::to_string(game)
            + ") is not a game id 1 to 7; opening " + fallback);
        scene = fallback;
    }
    runtime().loadScene(scene);
    // A load that works ends this scene, and this routine with it, at the end of the frame.
    co_await engine::nextFrame();
    if (scene == fallback)
        co_return;
    runtime().log().warning("The scene \"" + scene + "\" of the stored game did not load; opening " + fallback);
    runtime().loadScene(fallback);
}

void GoToScene::operations(engine::Operations& ops)
{
    ops.addWithArgument("DoDelayAction", [this](std::string_view argument) {
        // A missing or unreadable delay in the binding means the usual two seconds.
        std::string text(argument);
        char* end = nullptr;
        float delay = std::strtof(text.c_str(), &end);
        DoDelayAction(text.empty() || end == text.c_str() ? 2.0f : delay);
    });
}

} // namespace shell
