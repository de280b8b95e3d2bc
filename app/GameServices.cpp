// Game-level services of the game layers (ad SDK, store review, notifications, scratch surface).
// Each layer adds one call here that makes its service in `keeper` and provides it to the runtime.

#include "app/GameHooks.h"

#include "ads/SimulatedAdSdk.h"
#include "core/BuildSettings.h"
#include "engine/Runtime.h"
#include "retention/RetentionServices.h"

namespace app {

void registerGameServices(ServiceKeeper& keeper, engine::Runtime& runtime, const core::BuildSettings& settings,
    RunMode mode)
{
    (void)settings;
    auto presentation = mode == RunMode::Headless ? ads::SimulatedAdSdk::Presentation::Automatic
                                                  : ads::SimulatedAdSdk::Presentation::Player;
    runtime.provide<platform::AdSdk>(keeper.make<ads::SimulatedAdSdk>(runtime, presentation));
    keeper.make<retention::RetentionServices>(runtime, mode == RunMode::Headless ? retention::RetentionServices::NotificationClock::GameTime
                                                                                  : retention::RetentionServices::NotificationClock::System);
}

} // namespace app
