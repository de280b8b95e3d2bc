/*
 * Turns a tap on a flag into a stored language and freshly written texts. Each clickFlag handler
 * passes its index to choose(), which stores it, calls Language::initTexts and hides the panel.
 */
#include "shell/LangSelect.h"

#include "core/Pref.h"
#include "engine/Runtime.h"
#include "platform/Prefs.h"

namespace shell {

void LangSelect::start()
{
    // Replaces whatever the scene data had put in languageScript.
    languageScript = scene().findComponent<Language>();
}

void LangSelect::choose(std::int32_t lang)
{
    auto& prefs = runtime().prefs();
    // This has to come before initTexts, which takes no argument and reads the language back from
    // the prefs.
    core::Pref::PREF_SETTING_LANG.write(prefs, lang);
    (void)prefs.save();
    // A flag can be tapped before this component's first start (the panel opened in the same frame).
    if (!languageScript)
        languageScript = scene().findComponent<Language>();
    // In a scene without a Language the pick is still stored and the panel still closes.
    if (languageScript)
        languageScript->initTexts();
    (panel ? *panel : element()).setActive(false);
}

void LangSelect::fields(engine::FieldVisitor& v)
{
    v.field("languageScript", languageScript);
    v.field("panel", panel);
}

void LangSelect::operations(engine::Operations& ops)
{
    ops.add("clickFlag_US", [this] { clickFlag_US(); });
    ops.add("clickFlag_UK", [this] { clickFlag_UK(); });
    ops.add("clickFlag_BZ", [this] { clickFlag_BZ(); });
    ops.add("clickFlag_SP", [this] { clickFlag_SP(); });
    ops.add("clickFlag_FR", [this] { clickFlag_FR(); });
    ops.add("clickFlag_GN", [this] { clickFlag_GN(); });
    ops.add("clickFlag_IT", [this] { clickFlag_IT(); });
    ops.add("clickFlag_PT", [this] { clickFlag_PT(); });
    ops.add("clickFlag_TH", [this] { clickFlag_TH(); });
    ops.add("clickFlag_TK", [this] { clickFlag_TK(); });
    ops.add("clickFlag_PO", [this] { clickFlag_PO(); });
    ops.add("clickFlag_VT", [this] { clickFlag_VT(); });
}

} // namespace shell
