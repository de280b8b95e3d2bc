// Every text the tables give, in every language, laid out with the real fonts in the label boxes of
// the real overlay: every character has a glyph in the face it is drawn with (no .notdef box), lines
// break only where the line breaker allows (so never inside a Thai word or a grapheme cluster), and
// the lines fit their box. Texts with no label of their own are laid out in a box of the panel that
// shows them.

#include "GameHarness.h"

#include "core/Pref.h"
#include "engine/Element.h"
#include "engine/ui/Text.h"
#include "frontend/FontLibrary.h"
#include "frontend/TextCache.h"
#include "frontend/TextLayout.h"
#include "shell/Language.h"
#include "shell/surveyOpening.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace games_test {
namespace {

using frontend::FontWeight;
using frontend::TextLayout;

class TextFitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fonts.ready())
            GTEST_SKIP() << "no font installed (fonts-dejavu-core)";
        game.load("TurnWheel");
        game.frames(1);
    }

    // Lays `text` out as the renderer does in a box of `size` and reports what does not read right.
    void check(const std::string& text, engine::Vec2 size, float fontSize, bool bold, const std::string& where)
    {
        if (text.empty())
            return;
        frontend::TextStyle style;
        style.pixelSize = static_cast<int>(fontSize);
        style.weight = bold ? FontWeight::Bold : FontWeight::Regular;
        style.wrapWidth = static_cast<int>(size.x);
        frontend::TextBlock block = cache.layout(text, style);
        ASSERT_GE(block.face, 0) << where;
        TTF_Font* font = fonts.font(block.face, style.weight, 16);
        ASSERT_NE(font, nullptr) << where;
        for (std::uint32_t c : frontend::FontLibrary::codepoints(text)) {
            if (c <= 0x20 || c == 0xA0)
                continue;
            EXPECT_TRUE(TTF_GlyphIsProvided32(font, c)) << where << ": no glyph for U+" << std::hex << c << " in \""
                                                        << text << "\"";
        }
        std::vector<std::size_t> allowed = TextLayout::breakOpportunities(text);
        std::set<std::size_t> opportunities(allowed.begin(), allowed.end());
        for (std::size_t i = 0; i + 1 < block.ranges.size(); ++i) {
            std::size_t cut = block.ranges[i].end;
            // A line's end is a break opportunity once its trailing spaces are counted back in.
            while (cut < text.size() && (text[cut] == ' ' || text[cut] == '\n'))
                ++cut;
            bool ownBreak = text.find('\n', block.ranges[i].end) == cut - 1 && cut > 0 && text[cut - 1] == '\n';
            EXPECT_TRUE(ownBreak || opportunities.count(cut) || opportunities.count(block.ranges[i].end))
                << where << ": a line breaks inside a word in \"" << text << "\" after \"" << block.lines[i] << "\"";
        }
        // One line a little too wide is drawn shrunk to the box (a long word in a button); more than a
        // fifth smaller would be hard to read.
        float widest = block.lines.size() == 1 ? size.x * 1.25f : size.x + 1;
        EXPECT_LE(block.width, static_cast<int>(widest)) << where << ": \"" << text << "\" is wider than its box";
        // A single line may reach past a tight box (Thai marks sit high); wrapped lines must fit.
        if (block.lines.size() > 1) {
            EXPECT_LE(block.height, static_cast<int>(size.y * 1.25f) + 2)
                << where << ": \"" << text << "\" takes " << block.lines.size() << " lines, taller than its box";
        }
    }

    void checkLabel(const engine::Element& element, const std::string& language)
    {
        const auto* label = element.get<engine::Text>();
        if (label && element.size().x > 0)
            check(label->text, element.size(), label->fontSize, label->bold, language + " " + element.path());
    }

    GameHarness game;
    frontend::FontLibrary fonts{nullptr};
    frontend::TextCache cache{nullptr, fonts};
};

TEST_F(TextFitTest, EveryTableTextInEveryLanguageFitsItsLabelWithEveryGlyph)
{
    auto& writer = game.component<shell::Language>();
    auto& survey = game.component<shell::surveyOpening>();
    const engine::Element& status = game.element("Overlay/Redeem/Status");
    const auto* statusLabel = status.get<engine::Text>();
    for (std::int32_t lang = 0; lang < 12; ++lang) {
        core::Pref::PREF_SETTING_LANG.write(game.prefs, lang);
        writer.initTexts();
        survey.initText();
        std::string language = "language " + std::to_string(lang);
        for (const std::string& scene : {std::string("Overlay"), std::string("ExitListener")}) {
            engine::Element* root = scene == "Overlay" ? game.find("Overlay") : game.runtime().persistentScene().find(scene);
            ASSERT_NE(root, nullptr);
            std::vector<const engine::Element*> pending{root};
            while (!pending.empty()) {
                const engine::Element* element = pending.back();
                pending.pop_back();
                checkLabel(*element, language);
                for (const engine::Element* child : element->children())
                    pending.push_back(child);
            }
        }
        // The withdrawal status, one text at a time and as the pending request shows it.
        for (std::string_view text : shell::Language::MULTI_LANG_REQUESTED[static_cast<std::size_t>(lang)])
            check(std::string(text), status.size(), statusLabel->fontSize, statusLabel->bold, language + " withdrawal status");
        // Texts drawn where no label of the overlay holds them: the PayPal placeholder and the reminder.
        check(std::string(shell::Language::general(lang, shell::Language::LANG_PAYPAL)), {520, 80}, 30, false,
              language + " PayPal field");
        for (std::string_view text : shell::Language::MULTI_LANG_NOTIFICATION[static_cast<std::size_t>(lang)])
            check(std::string(text), {560, 90}, 28, true, language + " reminder");
    }
}

// The background hint is a bubble whose label box is the bubble's inner face: every translation stays
// inside it, both as the screenshots draw it (720 x 1280) and at the window's first size (450 x 800,
// where the fonts are rendered smaller and lines can break in other places).
TEST_F(TextFitTest, TheBackgroundHintStaysInsideItsBubbleInEveryLanguage)
{
    auto& writer = game.component<shell::Language>();
    const engine::Element& label = game.element("Overlay/BackgroundHint/tx_click_on_background_color");
    const auto& text = *label.get<engine::Text>();
    const engine::Element& bubble = game.element("Overlay/BackgroundHint");
    ASSERT_LE(label.size().y, bubble.size().y);
    for (std::int32_t lang = 0; lang < 12; ++lang) {
        core::Pref::PREF_SETTING_LANG.write(game.prefs, lang);
        writer.initTexts();
        for (float screenScale : {1.0f, 450.0f / 720.0f}) {
            frontend::TextStyle style;
            style.pixelSize = static_cast<int>(std::lround(text.fontSize * screenScale));
            float pixelsPerUnit = static_cast<float>(style.pixelSize) / text.fontSize;
            style.weight = text.bold ? FontWeight::Bold : FontWeight::Regular;
            style.wrapWidth = static_cast<int>(label.size().x * pixelsPerUnit);
            frontend::TextBlock block = cache.layout(text.text, style);
            std::string where = "language " + std::to_string(lang) + " at " + std::to_string(style.pixelSize) + " px";
            EXPECT_LE(static_cast<float>(block.width) / pixelsPerUnit, label.size().x) << where << ": \"" << text.text << "\"";
            EXPECT_LE(static_cast<float>(block.height) / pixelsPerUnit, label.size().y)
                << where << ": \"" << text.text << "\" takes " << block.lines.size() << " lines";
        }
    }
}

// The second row of the top bar: the dollar value at the left, the player's id right-aligned in the
// middle, the exchange rate at the right. A balance under a cent can write ten digits of dollars, and
// an id seven of its widest letter; they still stand apart, and the id stays clear of the rate.
TEST_F(TextFitTest, TheTopBarsDollarValueIdAndRateStandApart)
{
    auto widthOf = [&](const engine::Element& element, const std::string& text) {
        const auto& label = *element.get<engine::Text>();
        frontend::TextStyle style;
        style.pixelSize = static_cast<int>(label.fontSize);
        style.weight = label.bold ? FontWeight::Bold : FontWeight::Regular;
        return static_cast<float>(cache.layout(text, style).width);
    };
    auto right = [](const engine::Element& element) { return element.worldPosition().x + element.size().x / 2; };
    const engine::Element& dollar = game.element("Overlay/Top/Dollar");
    const engine::Element& id = game.element("Overlay/Top/Id");
    const engine::Element& caption = game.element("Overlay/RateIcon/Caption");
    ASSERT_EQ(id.get<engine::Text>()->align, engine::Text::Align::Right);
    ASSERT_EQ(caption.get<engine::Text>()->align, engine::Text::Align::Right);

    float longestDollar = widthOf(dollar, "$0.0061999997");
    EXPECT_LE(longestDollar, dollar.size().x * 1.25f) << "the longest dollar value would shrink by more than a fifth";
    float idStart = right(id) - widthOf(id, "ID: WWWWWWW");
    EXPECT_LE(right(dollar), idStart);
    float captionStart = right(caption) - widthOf(caption, caption.get<engine::Text>()->text);
    EXPECT_LE(right(id), captionStart);
}

// The treasure hunt's "out of keys" line sits in the gap between the chest board and the key button:
// drawn with the real font, it stays above the button's top.
TEST_F(TextFitTest, TheTreasureHuntsNoKeysLineStaysAboveTheKeyButton)
{
    game.load("TreasureHunt");
    game.frames(1);
    const engine::Element& line = game.element("Game/NoKeys");
    const engine::Element& button = game.element("Game/KeyButton");
    const auto& label = *line.get<engine::Text>();
    frontend::TextStyle style;
    style.pixelSize = static_cast<int>(label.fontSize);
    style.weight = label.bold ? FontWeight::Bold : FontWeight::Regular;
    frontend::TextBlock block = cache.layout(label.text, style);
    ASSERT_EQ(block.lines.size(), 1u);
    float lineBottom = line.worldPosition().y - static_cast<float>(block.height) / 2;
    EXPECT_GE(lineBottom, button.worldPosition().y + button.size().y / 2);
}

} // namespace
} // namespace games_test
