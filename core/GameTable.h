#pragma once
// The one list of the seven reward games: each game's id, the scene that plays it, the class name of
// its controller, and the few ways in which the shared code treats one game differently from the
// others. Everything that goes over the games (the Manager's controller lookup, the ad controller's
// turn start and report, the start-up forwarding and the game bar, the music) walks this table or
// switches over GameId; a switch that leaves a game out is a -Wswitch warning, so a new game is
// added here and the compiler names each place that has to know it.

#include "core/Cons.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace core {

enum class GameId : std::int32_t {
    TurnWheel = Cons::GAME_TURN_WHEEL,
    SlotMachine = Cons::GAME_SLOT_MACHINE,
    DropCoin = Cons::GAME_DROP_COIN,
    KnifeHit = Cons::GAME_KNIFE_HIT,
    ClawMachine = Cons::GAME_CLAW_MACHINE,
    TreasureHunt = Cons::GAME_TREASURE_HUNT,
    LuckyScratch = Cons::GAME_LUCKY_SCRATCH,
};

// The sound the ad controller plays before it starts a turn.
enum class TurnStartSound { None, SpinWheel, SwipeWheel };

// Who starts a turn: the ad controller once the interstitial gate lets it through, or the game's own
// control (the knife hit's hit control), in which case the gate starts nothing.
enum class TurnStarter { InterstitialGate, OwnControl };

// Where a play cost goes: the device balance only (the next sync replaces it with the server's), or
// also to the server through GetCoinsThenPut(true, true, cost).
enum class CostReach { DeviceOnly, Server };

// Which ad type the ad report carries: the last ad event's, or always the interstitial code of the game
// (the knife hit reports AD_TYPE_INTER + its id, also after a rewarded ad).
enum class AdReport { LastAdEvent, AlwaysInterstitial };

struct GameInfo {
    GameId id;
    std::string_view sceneName;
    std::string_view controllerClass;
    TurnStartSound startSound = TurnStartSound::None;
    TurnStarter starter = TurnStarter::InterstitialGate;
    CostReach cost = CostReach::DeviceOnly;
    AdReport adReport = AdReport::LastAdEvent;
};

inline constexpr std::array<GameInfo, 7> kGames{{
    {GameId::TurnWheel, "TurnWheel", "ControllerTurnWheel", TurnStartSound::SpinWheel},
    {GameId::SlotMachine, "SlotMachine", "ControllerSlotMachine", TurnStartSound::SpinWheel},
    {GameId::DropCoin, "DropCoin", "ControllerDropCoin", TurnStartSound::SwipeWheel},
    {GameId::KnifeHit, "KnifeHit", "ControllerKnifeHit", TurnStartSound::None, TurnStarter::OwnControl,
     CostReach::Server, AdReport::AlwaysInterstitial},
    {GameId::ClawMachine, "ClawMachine", "ControllerClawMachine"},
    {GameId::TreasureHunt, "TreasureHunt", "ControllerTreasureHunt"},
    {GameId::LuckyScratch, "LuckyScratch", "ControllerLuckyCard"},
}};

[[nodiscard]] constexpr std::int32_t gameNumber(GameId id) { return static_cast<std::int32_t>(id); }

// The row of a game id as stored and compared (Manager.WHICH_GAME, "which_game"); null for an id that
// is no game.
[[nodiscard]] constexpr const GameInfo* gameInfo(std::int32_t gameId)
{
    for (const GameInfo& game : kGames) {
        if (gameNumber(game.id) == gameId)
            return &game;
    }
    return nullptr;
}

[[nodiscard]] constexpr const GameInfo& gameInfo(GameId id) { return *gameInfo(gameNumber(id)); }

// The scene of a game id: "TurnWheel" for 1 up to "LuckyScratch" for 7; empty for any other id.
[[nodiscard]] constexpr std::string_view sceneNameOfGame(std::int32_t gameId)
{
    const GameInfo* game = gameInfo(gameId);
    return game ? game->sceneName : std::string_view{};
}

// The rows are in id order, one per id, so a game's row is also kGames[id - 1].
static_assert([] {
    for (std::size_t i = 0; i < kGames.size(); ++i) {
        if (gameNumber(kGames[i].id) != static_cast<std::int32_t>(i) + 1)
            return false;
    }
    return true;
}());

} // namespace core
