#pragma once
// The background music, one looping track per game. The element holding it survives scene loads;
// each game scene's Manager calls initMainSong when it starts (and the settings panel when the sound
// switch flips), which plays the current game's track from its beginning and stops the other six, or
// stops all seven while "music" is off.

#include "core/GameTable.h"
#include "core/Manager.h"
#include "core/MusicPlayer.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/AudioSource.h"

namespace shell {

class MainSong final : public engine::Component, public core::MusicPlayer {
    PILLOWICK_COMPONENT(MainSong)
public:
    engine::Ref<engine::AudioSource> audioTreasureHunt;
    engine::Ref<engine::AudioSource> audioCoinDrop;
    engine::Ref<engine::AudioSource> audioClawMachine;
    engine::Ref<engine::AudioSource> audioKnifeHit;
    engine::Ref<engine::AudioSource> audioSlotMachine;
    engine::Ref<engine::AudioSource> audioWheel;
    engine::Ref<engine::AudioSource> audioLuckyCard;
    engine::Ref<core::Manager> manager;

    void initMainSong() override;

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;

private:
    // The track of a game.
    [[nodiscard]] engine::AudioSource* trackOf(core::GameId game) const;
};

} // namespace shell
