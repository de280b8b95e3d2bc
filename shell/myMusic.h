#pragma once
// The scene's sound player: one audio source per kind of sound (button click, win, spin button, coin
// spill, wheel swipe, wheel spin, scratch, claw move, wood hit). Every operation checks the sound
// switch ("music" reads 1) at the moment it plays and does nothing while sound is off.

#include "core/SoundPlayer.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/AudioSource.h"

namespace shell {

class myMusic final : public engine::Component, public core::SoundPlayer {
    PILLOWICK_COMPONENT(myMusic)
public:
    engine::Ref<engine::AudioSource> buttonAudio;
    engine::Ref<engine::AudioSource> winAudio;
    engine::Ref<engine::AudioSource> spinButtonAudio;
    engine::Ref<engine::AudioSource> coinSpilAudio;
    engine::Ref<engine::AudioSource> swipeWheelAudio;
    engine::Ref<engine::AudioSource> spinWheelAudio;
    engine::Ref<engine::AudioSource> scratch1Audio;
    engine::Ref<engine::AudioSource> clawMachineMove;
    engine::Ref<engine::AudioSource> hitWoodAudio;

    void buttonClicked() override;
    void winClicked() override;
    void spinButtonClicked();
    void coinSpilClicked();
    void spinWheelClicked();
    void swipeWheelClicked();
    void scratchlPlay();
    void scratchlStop();
    void clawMachinePlay();
    // Layers another wood knock over any still sounding, so quick pin hits each get theirs.
    void hitWoodPlay();
    // Flips the sound switch between 0 and 1; the music and the settings icons are left as they are.
    void triggerMusic();

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;

private:
    [[nodiscard]] bool soundOn() const;
    void playIfOn(engine::Ref<engine::AudioSource>& source);
};

} // namespace shell
