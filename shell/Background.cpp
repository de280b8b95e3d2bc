/*
 * Shows one of two backgrounds and stores the choice in the preferences. At start the stored
 * choice is read before initBackground runs; the order matters, because initBackground writes the
 * current flag back and would overwrite the choice. A switch flips the flag and goes through the
 * same method, so screen and preference change together.
 */
#include "shell/Background.h"

#include "core/Cons.h"
#include "core/Pref.h"
#include "engine/Runtime.h"
#include "platform/Prefs.h"

namespace shell {

void Background::start()
{
    checkBackgroundGuide();
    getBackgroundPreference();
    initBackground();
}

void Background::checkBackgroundGuide()
{
    if (hint)
        hint->setActive(core::Pref::PREF_GUIDE_LANG.read(runtime().prefs()) == 0);
}

void Background::getBackgroundPreference()
{
    // Any other stored value leaves background_natural as it was, and initBackground then saves
    // that.
    std::int32_t stored = core::Pref::PREF_BACKGROUND_TYPE.read(runtime().prefs());
    if (stored == core::Cons::BACKGROUND_DISCO)
        background_natural = false;
    else if (stored == core::Cons::BACKGROUND_NATURAL)
        background_natural = true;
}

void Background::initBackground()
{
    // Each reference may be unset, so a scene with just one of the backgrounds still works.
    if (naturalBackground)
        naturalBackground->setActive(background_natural);
    if (discoBackground)
        discoBackground->setActive(!background_natural);
    auto& prefs = runtime().prefs();
    core::Pref::PREF_BACKGROUND_TYPE.write(prefs,
        background_natural ? core::Cons::BACKGROUND_NATURAL : core::Cons::BACKGROUND_DISCO);
    (void)prefs.save();
}

void Background::switchBackgrounds()
{
    background_natural = !background_natural;
    initBackground();
}

void Background::clickTouchGuide()
{
    auto& prefs = runtime().prefs();
    // checkBackgroundGuide shows the hint only for 0, so this 1 keeps it hidden at later starts.
    core::Pref::PREF_GUIDE_LANG.write(prefs, 1);
    (void)prefs.save();
    if (hint)
        hint->setActive(false);
}

void Background::fields(engine::FieldVisitor& v)
{
    v.field("CloudsAnim", CloudsAnim);
    v.field("naturalBackground", naturalBackground);
    v.field("discoBackground", discoBackground);
    v.field("hint", hint);
    v.field("background_natural", background_natural);
}

void Background::operations(engine::Operations& ops)
{
    // The lambdas hold this component's address and must not be called after it is gone.
    ops.add("switchBackgrounds", [this] { switchBackgrounds(); });
    ops.add("clickTouchGuide", [this] { clickTouchGuide(); });
}

} // namespace shell
