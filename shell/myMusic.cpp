/*
 * Plays one sound per call on the scene's audio sources and flips the stored switch that decides
 * whether they sound. The plain play calls go through playIfOn, which reads the switch from the
 * preferences afresh, so a change made by triggerMusic counts from the next call on and nothing is
 * cached here. The wood hit and the scratch stop need a different call on the source and repeat
 * the same two checks themselves. The sources and the calls are both exposed by name at the end.
 */
#include "shell/myMusic.h"

#include "core/Pref.h"
#include "engine/Runtime.h"
#include "platform/Prefs.h"

namespace shell {

bool myMusic::soundOn() const
{
    // Any stored value other than 1 counts as off.
    return core::Pref::PREF_SETTINGS_MUSIC.read(runtime().prefs()) == 1;
}

void myMusic::playIfOn(engine::Ref<engine::AudioSource>& source)
{
    // An unset source is skipped silently, so a scene can leave out sounds it has no use for.
    if (soundOn() && source)
        source->play();
}

void myMusic::buttonClicked() { playIfOn(buttonAudio); }
void myMusic::winClicked() { playIfOn(winAudio); }
void myMusic::spinButtonClicked() { playIfOn(spinButtonAudio); }
void myMusic::coinSpilClicked() { playIfOn(coinSpilAudio); }
void myMusic::spinWheelClicked() { playIfOn(spinWheelAudio); }
void myMusic::swipeWheelClicked() { playIfOn(swipeWheelAudio); }
void myMusic::scratchlPlay() { playIfOn(scratch1Audio); }
void myMusic::clawMachinePlay() { playIfOn(clawMachineMove); }

void myMusic::scratchlStop()
{
    if (soundOn() && scratch1Audio)
        scratch1Audio->stop();
}

void myMusic::hitWoodPlay()
{
    if (soundOn() && hitWoodAudio)
        hitWoodAudio->playOneShot(hitWoodAudio->clip);
}

void myMusic::triggerMusic()
{
    auto& prefs = runtime().prefs();
    // The new value follows from soundOn, so a stored 2 reads as off and becomes 1, not 0.
    core::Pref::PREF_SETTINGS_MUSIC.write(prefs, soundOn() ? 0 : 1);
    (void)prefs.save();
}

void myMusic::fields(engine::FieldVisitor& v)
{
    v.field("buttonAudio", buttonAudio);
    v.field("winAudio", winAudio);
    v.field("spinButtonAudio", spinButtonAudio);
    v.field("coinSpilAudio", coinSpilAudio);
    v.field("swipeWheelAudio", swipeWheelAudio);
    v.field("spinWheelAudio", spinWheelAudio);
    v.field("scratch1Audio", scratch1Audio);
    v.field("clawMachineMove", clawMachineMove);
    v.field("hitWoodAudio", hitWoodAudio);
}

void myMusic::operations(engine::Operations& ops)
{
    ops.add("buttonClicked", [this] { buttonClicked(); });
    ops.add("winClicked", [this] { winClicked(); });
    ops.add("spinButtonClicked", [this] { spinButtonClicked(); });
    ops.add("coinSpilClicked", [this] { coinSpilClicked(); });
    ops.add("spinWheelClicked", [this] { spinWheelClicked(); });
    ops.add("swipeWheelClicked", [this] { swipeWheelClicked(); });
    ops.add("scratchlPlay", [this] { scratchlPlay(); });
    ops.add("scratchlStop", [this] { scratchlStop(); });
    ops.add("clawMachinePlay", [this] { clawMachinePlay(); });
    ops.add("hitWoodPlay", [this] { hitWoodPlay(); });
    ops.add("triggerMusic", [this] { triggerMusic(); });
}

} // namespace shell
