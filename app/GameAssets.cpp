// Generated art and sound of the game layers. Each layer (the shell, each game) adds one call to its
// registration function here.

#include "app/GameHooks.h"

#include "engine/AudioLibrary.h"
#include "engine/gfx/SpriteLibrary.h"
#include "games/claw/ClawAssets.h"
#include "games/dropcoin/DropCoinAssets.h"
#include "games/knife/KnifeAssets.h"
#include "games/scratch/ScratchAssets.h"
#include "games/slots/SlotAssets.h"
#include "games/treasure/TreasureAssets.h"
#include "games/wheel/WheelAssets.h"
#include "retention/RetentionComponents.h"
#include "shell/ShellComponents.h"

namespace app {

void registerGameAssets(engine::SpriteLibrary& sprites, engine::AudioLibrary& audio)
{
    shell::registerShellAssets(sprites, audio);
    FortuneWheel::registerAssets(sprites, audio);
    SlotMachine::registerAssets(sprites, audio);
    DropGame::registerAssets(sprites, audio);
    TreasureHunt::registerAssets(sprites, audio);
    ClawMachine::registerAssets(sprites, audio);
    HitReward::registerAssets(sprites, audio);
    LuckyScratch::registerAssets(sprites, audio);
    retention::registerRetentionAssets(sprites, audio);
}

} // namespace app
