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
    std::string_view scene = core::sceneNameOfGame(game);
    if (!scene.empty())
        runtime().loadScene(std::string(scene));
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
