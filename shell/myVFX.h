#pragma once
// The scene's effects player. Each operation first shows its effect element (visual effects ignore
// the sound switch), then plays its sound while "music" reads 1. The win operations also schedule the
// coin-win chime `winSoundDelay` seconds later; the chime checks the switch again when it sounds.
// Effect elements switch themselves off when their burst is over (EffectBurst), so showing them
// again replays them.

#include "core/EffectsPlayer.h"
#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Ref.h"
#include "engine/ui/AudioSource.h"

namespace shell {

class myVFX final : public engine::Component, public core::EffectsPlayer {
    PILLOWICK_COMPONENT(myVFX)
public:
    engine::Ref<engine::AudioSource> audio_electric;
    engine::Ref<engine::AudioSource> audio_gem;
    engine::Ref<engine::AudioSource> audio_heart;
    engine::Ref<engine::AudioSource> audio_money;
    engine::Ref<engine::AudioSource> audio_stars;
    engine::Ref<engine::AudioSource> audio_skull;
    engine::Ref<engine::AudioSource> audio_coin_spil;
    engine::Ref<engine::AudioSource> audio_coin_win;
    engine::Ref<engine::AudioSource> audio_explosion;

    engine::Ref<engine::Element> vfx_electric;
    engine::Ref<engine::Element> vfx_stars;
    engine::Ref<engine::Element> vfx_heart;
    engine::Ref<engine::Element> vfx_money;
    engine::Ref<engine::Element> vfx_skull;
    engine::Ref<engine::Element> vfx_gem_red;
    engine::Ref<engine::Element> vfx_gem_green;
    engine::Ref<engine::Element> vfx_gem_blue;
    engine::Ref<engine::Element> vfx_gem_purple;
    engine::Ref<engine::Element> vfx_coins_top;
    engine::Ref<engine::Element> vfx_coins_right;
    engine::Ref<engine::Element> vfx_coins_left;
    engine::Ref<engine::Element> vfx_coins_bottom;
    engine::Ref<engine::Element> vfx_coin_single;
    engine::Ref<engine::Element> vfx_explosion_rainbow;

    void playElectic();
    void playStars();
    void playHeart();
    void playMoney(bool isWin);
    void playGemRed(bool isWin);
    void playGemGreen(bool isWin);
    void playGemBlue(bool isWin);
    void playGemPurple(bool isWin);
    void playExplosionRainbow(bool isWin);
    void playSkull();
    void playWin();
    void playCoinsSpil() override;
    void playCoinSingle();

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;

private:
    [[nodiscard]] bool soundOn() const;
    void playIfOn(engine::Ref<engine::AudioSource>& source);
    void show(engine::Ref<engine::Element>& effect);
    void restart(engine::Ref<engine::Element>& effect);
    void scheduleWin();

    float winSoundDelay = 0.5f;
};

} // namespace shell
