/*
 * Steps through the game table by a steady clock, checked before each frame: the first call only
 * starts the clock, and later ones act once the current scene's time is up.
 */
#include "app/SceneTour.h"

#include "core/GameTable.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/Device.h"

#include <string>

namespace app {

SceneTour::SceneTour(engine::Runtime& runtime, double secondsPerScene)
    : runtime_(runtime)
    , perScene_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(secondsPerScene)))
{
}

void SceneTour::beforeFrame()
{
    Clock::time_point now = Clock::now();
    if (!started_) {
        // Counted from the first frame, so the start-up scene gets its time as every other one.
        started_ = true;
        sceneStarted_ = now;
        return;
    }
    if (now - sceneStarted_ < perScene_)
        return;
    // Reset before the load, so loading time counts towards the new scene's stretch.
    sceneStarted_ = now;
    // With three games, the first three expiries load a scene each and the fourth quits.
    if (nextGame_ >= core::kGames.size()) {
        runtime_.log().info("scene tour: every game scene shown");
        runtime_.device().quit();
        return;
    }
    std::string scene(core::kGames[nextGame_++].sceneName);
    runtime_.log().info("scene tour: " + scene);
    runtime_.loadSceneNow(scene);
}

} // namespace app
