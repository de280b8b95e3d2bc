// Driver commands of the game layers: ads, review, scratch, notifications. Each layer adds one call
// here that registers its commands with driver.addCommand(), replacing the "not available" answers.

#include "app/Driver.h"
#include "app/GameHooks.h"

#include "ads/AdsDriverCommand.h"
#include "engine/Runtime.h"
#include "games/scratch/ScratchDriverCommand.h"
#include "retention/RetentionDriverCommands.h"

namespace app {

void registerGameDriverCommands(Driver& driver, engine::Runtime& runtime)
{
    driver.addCommand("ads", [&runtime](const Driver::Json& command) { return ads::driveAds(runtime, command); });
    driver.addCommand("scratch",
        [&runtime](const Driver::Json& command) { return LuckyScratch::driveScratch(runtime, command); });
    for (auto& [name, handler] : retention::driverCommands(runtime))
        driver.addCommand(name, handler);
}

} // namespace app
