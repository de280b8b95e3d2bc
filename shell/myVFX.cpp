/*
 * Shows visual effects together with their sounds, and adds a delayed chime for wins. A play call
 * activates its element, starts its source if the sound preference is on, and then, for a win, has
 * scheduleWin queue playWin through invoke. The elements and the sources are separate references
 * and each is checked on its own, so a missing one does not hold back the other. The coin effects
 * differ in switching their elements off before showing them again.
 */
#include "shell/myVFX.h"

#include "core/Pref.h"
#include "engine/Runtime.h"
#include "platform/Prefs.h"

namespace shell {

bool myVFX::soundOn() const
{
    // The same preference as in myMusic, so one switch governs both players.
    return core::Pref::PREF_SETTINGS_MUSIC.read(runtime().prefs()) == 1;
}

void myVFX::playIfOn(engine::Ref<engine::AudioSource>& source)
{
    if (soundOn() && source)
        source->play();
}

void myVFX::show(engine::Ref<engine::Element>& effect)
{
    // Activates without switching off first; an element that is still active is not started over
    // here. Effects that must start over use restart instead.
    if (effect)
        effect->setActive(true);
}

void myVFX::restart(engine::Ref<engine::Element>& effect)
{
    if (!effect)
        return;
    // The element has to go off first: activating one that is already active would be no change of
    // state, and a running burst would simply carry on.
    effect->setActive(false);
    effect->setActive(true);
}

void myVFX::scheduleWin()
{
    // The delay is read when the win is scheduled, while playWin looks at the sound switch only
    // when it runs. Turning sound off within that half second therefore silences the chime.
    invoke([this] { playWin(); }, winSoundDelay);
}

void myVFX::playElectic()
{
    show(vfx_electric);
    playIfOn(audio_electric);
    scheduleWin();
}

void myVFX::playStars()
{
    show(vfx_stars);
    playIfOn(audio_stars);
    scheduleWin();
}

void myVFX::playHeart()
{
    show(vfx_heart);
    playIfOn(audio_heart);
    scheduleWin();
}

void myVFX::playMoney(bool isWin)
{
    show(vfx_money);
    playIfOn(audio_money);
    // With isWin false the effect and its own sound still play; only the later chime is left out.
    if (isWin)
        scheduleWin();
}

void myVFX::playGemRed(bool isWin)
{
    show(vfx_gem_red);
    // The four gem colours differ in their element alone and share this one source.
    playIfOn(audio_gem);
    if (isWin)
        scheduleWin();
}

void myVFX::playGemGreen(bool isWin)
{
    show(vfx_gem_green);
    playIfOn(audio_gem);
    if (isWin)
        scheduleWin();
}

void myVFX::playGemBlue(bool isWin)
{
    show(vfx_gem_blue);
    playIfOn(audio_gem);
    if (isWin)
        scheduleWin();
}

void myVFX::playGemPurple(bool isWin)
{
    show(vfx_gem_purple);
    playIfOn(audio_gem);
    if (isWin)
        scheduleWin();
}

void myVFX::playExplosionRainbow(bool isWin)
{
    show(vfx_explosion_rainbow);
    playIfOn(audio_explosion);
    if (isWin)
        scheduleWin();
}

void myVFX::playSkull()
{
    // No chime follows, and there is no isWin to ask for one.
    show(vfx_skull);
    playIfOn(audio_skull);
}

void myVFX::playWin()
{
    // Reached both from the delayed call in scheduleWin and directly as the "playWin" operation,
    // which sounds at once.
    playIfOn(audio_coin_win);
}

void myVFX::playCoinsSpil()
{
    // All four off first, then all four on: each burst starts over even if it was still running.
    for (auto* effect : {&vfx_coins_top, &vfx_coins_right, &vfx_coins_left, &vfx_coins_bottom}) {
        // Checked here because setActive is called directly; the second loop leaves the check to
        // show.
        if (*effect)
            (*effect)->setActive(false);
    }
    for (auto* effect : {&vfx_coins_top, &vfx_coins_right, &vfx_coins_left, &vfx_coins_bottom})
        show(*effect);
    playIfOn(audio_coin_spil);
}

void myVFX::playCoinSingle()
{
    restart(vfx_coin_single);
    // The single coin has no source of its own and borrows the one of the stars effect.
    playIfOn(audio_stars);
}

void myVFX::fields(engine::FieldVisitor& v)
{
    v.field("audio_electric", audio_electric);
    v.field("audio_gem", audio_gem);
    v.field("audio_heart", audio_heart);
    v.field("audio_money", audio_money);
    v.field("audio_stars", audio_stars);
    v.field("audio_skull", audio_skull);
    v.field("audio_coin_spil", audio_coin_spil);
    v.field("audio_coin_win", audio_coin_win);
    v.field("audio_explosion", audio_explosion);
    v.field("vfx_electric", vfx_electric);
    v.field("vfx_stars", vfx_stars);
    v.field("vfx_heart", vfx_heart);
    v.field("vfx_money", vfx_money);
    v.field("vfx_skull", vfx_skull);
    v.field("vfx_gem_red", vfx_gem_red);
    v.field("vfx_gem_green", vfx_gem_green);
    v.field("vfx_gem_blue", vfx_gem_blue);
    v.field("vfx_gem_purple", vfx_gem_purple);
    v.field("vfx_coins_top", vfx_coins_top);
    v.field("vfx_coins_right", vfx_coins_right);
    v.field("vfx_coins_left", vfx_coins_left);
    v.field("vfx_coins_bottom", vfx_coins_bottom);
    v.field("vfx_coin_single", vfx_coin_single);
    v.field("vfx_explosion_rainbow", vfx_explosion_rainbow);
}

void myVFX::operations(engine::Operations& ops)
{
    // Only the exact texts "true" and "1" mean a win; "True", "yes" or an empty argument give
    // false, so the effect plays without the chime.
    auto flag = [](std::string_view argument) { return argument == "true" || argument == "1"; };
    ops.add("playElectic", [this] { playElectic(); });
    ops.add("playStars", [this] { playStars(); });
    ops.add("playHeart", [this] { playHeart(); });
    ops.addWithArgument("playMoney", [this, flag](std::string_view a) { playMoney(flag(a)); });
    ops.addWithArgument("playGemRed", [this, flag](std::string_view a) { playGemRed(flag(a)); });
    ops.addWithArgument("playGemGreen", [this, flag](std::string_view a) { playGemGreen(flag(a)); });
    ops.addWithArgument("playGemBlue", [this, flag](std::string_view a) { playGemBlue(flag(a)); });
    ops.addWithArgument("playGemPurple", [this, flag](std::string_view a) { playGemPurple(flag(a)); });
    ops.addWithArgument("playExplosionRainbow", [this, flag](std::string_view a) { playExplosionRainbow(flag(a)); });
    ops.add("playSkull", [this] { playSkull(); });
    ops.add("playWin", [this] { playWin(); });
    ops.add("playCoinsSpil", [this] { playCoinsSpil(); });
    ops.add("playCoinSingle", [this] { playCoinSingle(); });
}

} // namespace shell
