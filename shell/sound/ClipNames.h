/*
 * Gives every synthesised clip a fixed text key, with effects under "sfx/" and the background
 * loops under "music/". The effect keys are plain constants, while musicOf picks a loop's key from
 * the game id. All of them are views of string literals, so they stay valid for the whole run and
 * can be used at compile time.
 */
#pragma once
// Names of the game's synthesised clips in the audio library, as the scene data's audio sources use
// them.

#include "core/GameTable.h"

#include <string_view>

namespace shell::clips {

// Being inline, these constants can sit in a header that several sources include and still be one
// object each.
inline constexpr std::string_view kButton = "sfx/button";
inline constexpr std::string_view kWin = "sfx/win";
inline constexpr std::string_view kSpinButton = "sfx/spin_button";
inline constexpr std::string_view kCoinSpill = "sfx/coin_spill";
inline constexpr std::string_view kSwipe = "sfx/swipe";
inline constexpr std::string_view kWheelSpin = "sfx/wheel_spin";
inline constexpr std::string_view kScratch = "sfx/scratch";
inline constexpr std::string_view kClawMove = "sfx/claw_move";
inline constexpr std::string_view kWoodHit = "sfx/wood_hit";
inline constexpr std::string_view kElectric = "sfx/electric";
inline constexpr std::string_view kGem = "sfx/gem";
inline constexpr std::string_view kHeart = "sfx/heart";
inline constexpr std::string_view kMoney = "sfx/money";
inline constexpr std::string_view kStars = "sfx/stars";
inline constexpr std::string_view kSkull = "sfx/skull";
inline constexpr std::string_view kCoinWin = "sfx/coin_win";
inline constexpr std::string_view kExplosion = "sfx/explosion";

// The background loop of each game (MainSong's tracks).
[[nodiscard]] constexpr std::string_view musicOf(core::GameId game)
{
    using core::GameId;
    // There is no default label, so a compiler that checks enum switches can point out a game
    // added without a track.
    switch (game) {
    case GameId::TurnWheel: return "music/wheel";
    case GameId::SlotMachine: return "music/slots";
    case GameId::DropCoin: return "music/dropcoin";
    case GameId::KnifeHit: return "music/knife";
    case GameId::ClawMachine: return "music/claw";
    case GameId::TreasureHunt: return "music/treasure";
    case GameId::LuckyScratch: return "music/scratch";
    }
    // Reached only by a value that matches no case; the caller then gets an empty name.
    return {};
}

} // namespace shell::clips
