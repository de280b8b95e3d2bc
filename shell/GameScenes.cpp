/*
 * Turns a game id into the name of the scene to load.
 */
#include "shell/GameScenes.h"

#include "core/Cons.h"

namespace shell {

std::string_view sceneNameOfGame(std::int32_t gameId)
{
    switch (gameId) {
    case core::Cons::GAME_TURN_WHEEL: return "TurnWheel";
    case core::Cons::GAME_SLOT_MACHINE: return "SlotMachine";
    case core::Cons::GAME_DROP_COIN: return "DropCoin";
    case core::Cons::GAME_KNIFE_HIT: return "KnifeHit";
    case core::Cons::GAME_CLAW_MACHINE: return "ClawMachine";
    case core::Cons::GAME_TREASURE_HUNT: return "TreasureHunt";
    case core::Cons::GAME_LUCKY_SCRATCH: return "LuckyScratch";
    // Ids such as 0 or 8 end here; the empty view lets a caller test empty() and choose a
    // fallback.
    default: return {};
    }
}

} // namespace shell
