#pragma once
// The language panel: twelve flags, one handler each. A flag stores its language index under "lang"
// (so the next launch starts in it), has the scene's Language rewrite its texts at once, and closes
// the panel.

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Ref.h"
#include "shell/Language.h"

#include <cstdint>

namespace shell {

class LangSelect final : public engine::Component {
    PILLOWICK_COMPONENT(LangSelect)
public:
    engine::Ref<Language> languageScript;
    // The panel the flags sit on; its own element unless the scene data names it.
    engine::Ref<engine::Element> panel;

    void clickFlag_US() { choose(Language::LANG_US); }
    void clickFlag_UK() { choose(Language::LANG_UK); }
    void clickFlag_BZ() { choose(Language::LANG_BZ); }
    void clickFlag_SP() { choose(Language::LANG_SP); }
    void clickFlag_FR() { choose(Language::LANG_FR); }
    void clickFlag_GN() { choose(Language::LANG_GN); }
    void clickFlag_IT() { choose(Language::LANG_IT); }
    void clickFlag_PT() { choose(Language::LANG_PT); }
    void clickFlag_TH() { choose(Language::LANG_TH); }
    void clickFlag_TK() { choose(Language::LANG_TK); }
    void clickFlag_PO() { choose(Language::LANG_PO); }
    void clickFlag_VT() { choose(Language::LANG_VT); }

    void start() override;
    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;

private:
    void choose(std::int32_t lang);
};

} // namespace shell
