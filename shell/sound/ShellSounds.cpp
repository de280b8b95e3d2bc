/*
 * Binds clip names to the functions that synthesise them. Registering runs no synthesis: each
 * entry holds a callable that builds the sound and hands back its PCM when called. The short
 * sounds share one local helper, while the music entries come from a walk over the game table, so
 * a game added to that table is registered here without another line.
 */
#include "shell/sound/ShellSounds.h"

#include "core/GameTable.h"
#include "engine/AudioLibrary.h"
#include "engine/audio/Synth.h"
#include "shell/sound/ClipNames.h"
#include "shell/sound/EffectSounds.h"
#include "shell/sound/MusicLoops.h"

namespace shell {

void registerShellSounds(engine::AudioLibrary& audio)
{
    using engine::synth::toPcm;
    using engine::synth::Wave;
    // The stored callable copies just the function pointer, so it stays valid after this function
    // and its locals are gone.
    auto define = [&audio](std::string_view name, Wave (*make)()) {
        audio.define(name, [make] { return toPcm(make()); });
    };
    define(clips::kButton, sounds::button);
    define(clips::kWin, sounds::win);
    define(clips::kSpinButton, sounds::spinButton);
    define(clips::kCoinSpill, sounds::coinSpill);
    define(clips::kSwipe, sounds::swipe);
    define(clips::kWheelSpin, sounds::wheelSpin);
    define(clips::kScratch, sounds::scratch);
    define(clips::kClawMove, sounds::clawMove);
    define(clips::kWoodHit, sounds::woodHit);
    define(clips::kElectric, sounds::electric);
    define(clips::kGem, sounds::gem);
    define(clips::kHeart, sounds::heart);
    define(clips::kMoney, sounds::money);
    define(clips::kStars, sounds::stars);
    define(clips::kSkull, sounds::skull);
    define(clips::kCoinWin, sounds::coinWin);
    define(clips::kExplosion, sounds::explosion);
    for (const core::GameInfo& game : core::kGames) {
        // Played for minutes and over a megabyte raw each: kept compressed, decoded as they play.
        audio.define(clips::musicOf(game.id),
                     [id = game.id] { return sounds::musicLoopPcm(id); },
                     engine::ClipStorage::Compressed);
    }
}

} // namespace shell
