// Component classes of the game layers. Each layer (core, ads, the shell, each game) adds one call to its
// registration function here.

#include "app/GameHooks.h"

#include "ads/AdsComponents.h"
#include "core/CoreComponents.h"
#include "engine/ComponentRegistry.h"
#include "games/claw/ClawComponents.h"
#include "games/dropcoin/DropCoinComponents.h"
#include "games/knife/KnifeComponents.h"
#include "games/scratch/ScratchComponents.h"
#include "games/slots/SlotComponents.h"
#include "games/treasure/TreasureComponents.h"
#include "games/wheel/WheelComponents.h"
#include "retention/RetentionComponents.h"
#include "shell/ShellComponents.h"

namespace app {

void registerGameComponents(engine::ComponentRegistry& registry)
{
    shell::registerShellComponents(registry);
    FortuneWheel::registerComponents(registry);
    SlotMachine::registerComponents(registry);
    DropGame::registerComponents(registry);
    TreasureHunt::registerComponents(registry);
    ClawMachine::registerComponents(registry);
    HitReward::registerComponents(registry);
    LuckyScratch::registerComponents(registry);
    core::registerCoreComponents(registry);
    ads::registerAdsComponents(registry);
    retention::registerRetentionComponents(registry);
}

} // namespace app
