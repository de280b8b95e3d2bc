// Game-level services of the game layers (ad SDK, store review, notifications, scratch surface).
// Each layer adds one call here that makes its service in `keeper` and provides it to the runtime.

#include "app/GameHooks.h"

#include "core/BuildSettings.h"
#include "engine/Runtime.h"
#include "platform/ads/SimulatedAdSdk.h"

namespace app {

void registerGameServices(ServiceKeeper& keeper, engine::Runtime& runtime, const core::BuildSettings& settings,
    RunMode mode)
{
    (void)settings;
    auto presentation = mode == RunMode::Headless ? platform::SimulatedAdSdk::Presentation::Automatic
                                                  : platform::SimulatedAdSdk::Presentation::Player;
    runtime.provide<platform::AdSdk>(keeper.make<platform::SimulatedAdSdk>(runtime, presentation));
}

} // namespace app
