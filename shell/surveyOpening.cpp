/*
 * Sets the title when the component starts, then lets a stored count decide whether the panel
 * shows, raising that count with each showing.
 */
#include "shell/surveyOpening.h"

#include "core/Pref.h"
#include "engine/Runtime.h"
#include "platform/Prefs.h"
#include "shell/Language.h"

#include <string>

namespace shell {

void surveyOpening::start()
{
    initText();
    initVisibility();
}

void surveyOpening::initText()
{
    if (title)
        title->text = std::string(core::textAt(Language::POT_SURVEY_GENERAL, Language::storedLanguage(runtime().prefs()), 0));
}

void surveyOpening::initVisibility()
{
    auto& prefs = runtime().prefs();
    // A stored 0 or 1 shows the panel and writes 1 or 2; from 2 on it is hidden and the count
    // stays put.
    std::int32_t shown = core::Pref::TIMES_OP_SURV.read(prefs);
    engine::Element& opener = panel ? *panel : element();
    if (shown > 1) {
        opener.setActive(false);
        return;
    }
    opener.setActive(true);
    core::Pref::TIMES_OP_SURV.write(prefs, shown + 1);
    (void)prefs.save();
}

void surveyOpening::fields(engine::FieldVisitor& v)
{
    v.field("title", title);
    v.field("panel", panel);
}

} // namespace shell
