#include "shell/MainSong.h"

#include "core/Pref.h"
#include "engine/Runtime.h"
#include "platform/Prefs.h"

namespace shell {

engine::AudioSource* MainSong::trackOf(int gameId) const
{
    switch (gameId) {
    case 1: return audioWheel.get();
    case 2: return audioSlotMachine.get();
    case 3: return audioCoinDrop.get();
    case 4: return audioKnifeHit.get();
    case 5: return audioClawMachine.get();
    case 6: return audioTreasureHunt.get();
    case 7: return audioLuckyCard.get();
    default: return nullptr;
    }
}

void MainSong::initMainSong()
{
    manager = runtime().scene().findComponent<core::Manager>();
    if (runtime().prefs().getInt(core::Pref::PREF_SETTINGS_MUSIC, 1) != 1) {
        for (int game = 1; game <= 7; ++game) {
            if (auto* track = trackOf(game))
                track->stop();
        }
        return;
    }
    if (!manager)
        return;
    int current = manager->WHICH_GAME;
    if (current < 1 || current > 7)
        return;
    for (int game = 1; game <= 7; ++game) {
        if (game == current)
            continue;
        if (auto* track = trackOf(game))
            track->stop();
    }
    if (auto* track = trackOf(current))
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
