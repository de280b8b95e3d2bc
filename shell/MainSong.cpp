/*
 * Keeps the background music in step with the music setting and the current game. initMainSong
 * reads both afresh and uses trackOf to find each game's audio source, so it has to be called
 * again after either one changes.
 */
#include "shell/MainSong.h"

#include "core/GameTable.h"
#include "core/Pref.h"
#include "engine/Runtime.h"
#include "platform/Prefs.h"

namespace shell {

engine::AudioSource* MainSong::trackOf(core::GameId game) const
{
    using core::GameId;
    switch (game) {
    case GameId::TurnWheel: return audioWheel.get();
    case GameId::SlotMachine: return audioSlotMachine.get();
    case GameId::DropCoin: return audioCoinDrop.get();
    case GameId::KnifeHit: return audioKnifeHit.get();
    case GameId::ClawMachine: return audioClawMachine.get();
    case GameId::TreasureHunt: return audioTreasureHunt.get();
    case GameId::LuckyScratch: return audioLuckyCard.get();
    }
    // Reached only by a value outside the listed games. A listed game whose source is not set also
    // gives null, so callers test the result.
    return nullptr;
}

void MainSong::initMainSong()
{
    // Looked up on each call, replacing the reference from the scene data.
    manager = runtime().scene().findComponent<core::Manager>();
    if (core::Pref::PREF_SETTINGS_MUSIC.read(runtime().prefs()) != 1) {
        for (const core::GameInfo& game : core::kGames) {
            if (auto* track = trackOf(game.id))
                track->stop();
        }
        return;
    }
    // With music on but no manager or no known game, the tracks are left as they are.
    if (!manager)
        return;
    const core::GameInfo* current = core::gameInfo(manager->WHICH_GAME);
    if (!current)
        return;
    // The other games' tracks stop before the current one starts, so two songs do not overlap.
    for (const core::GameInfo& game : core::kGames) {
        if (game.id == current->id)
            continue;
        if (auto* track = trackOf(game.id))
            track->stop();
    }
    if (auto* track = trackOf(current->id))
        track->play();
}

void MainSong::fields(engine::FieldVisitor& v)
{
    v.field("audioTreasureHunt", audioTreasureHunt);
    v.field("audioCoinDrop", audioCoinDrop);
    v.field("audioClawMachine", audioClawMachine);
    v.field("audioKnifeHit", audioKnifeHit);
    v.field("audioSlotMachine", audioSlotMachine);
    v.field("audioWheel", audioWheel);
    v.field("audioLuckyCard", audioLuckyCard);
    v.field("manager", manager);
}

void MainSong::operations(engine::Operations& ops)
{
    ops.add("initMainSong", [this] { initMainSong(); });
}

} // namespace shell
