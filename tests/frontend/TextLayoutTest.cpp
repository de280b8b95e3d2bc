// Where texts break into lines: Thai at its word boundaries (never inside a word or a cluster), Arabic
// stored in display order filled from the end of the stored text, the text's own line breaks kept.
// Widths come from a stand-in measure (10 pixels a code point) so the cases do not hang on a font.

#include "frontend/FontLibrary.h"
#include "frontend/TextLayout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using frontend::TextLayout;

int tenPerCodePoint(std::string_view text) { return static_cast<int>(frontend::FontLibrary::codepoints(text).size()) * 10; }

std::vector<std::string> laidOut(const std::string& text, int width)
{
    std::vector<std::string> lines;
    for (const TextLayout::Line& line : TextLayout::lines(text, width, tenPerCodePoint))
        lines.push_back(text.substr(line.begin, line.end - line.begin));
    return lines;
}

std::string joined(const std::vector<std::string>& pieces, const std::string& between = "")
{
    std::string all;
    for (const std::string& piece : pieces)
        all += (all.empty() ? "" : between) + piece;
    return all;
}

TEST(TextLayout, ThaiBreaksOnlyBetweenWordsAndLosesNoLetter)
{
    // "Your request is being processed", word by word.
    const std::vector<std::string> words{"กำลัง", "ดำเนิน", "การ", "ตาม", "คำ", "ขอ", "ของ", "คุณ"};
    const std::string sentence = joined(words);
    std::set<std::size_t> wordEnds;
    std::size_t at = 0;
    for (const std::string& word : words)
        wordEnds.insert(at += word.size());
    for (int width : {60, 100, 150, 200, 250}) {
        std::vector<TextLayout::Line> lines = TextLayout::lines(sentence, width, tenPerCodePoint);
        ASSERT_GT(lines.size(), 1u) << width;
        EXPECT_EQ(joined(laidOut(sentence, width)), sentence) << "every letter is drawn, in order, at " << width;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            EXPECT_TRUE(wordEnds.count(lines[i].end)) << "a break inside a word at " << width << ": "
                                                      << sentence.substr(0, lines[i].end);
    }
    EXPECT_EQ(laidOut(sentence, 150).front(), "กำลังดำเนินการ");
}

TEST(TextLayout, BreaksFallOnClusterBoundariesInEveryScript)
{
    for (const std::string text : {"ตรวจสอบการเชื่อมต่ออินเทอร์เน็ตของคุณ", "Số tiền thanh toán tối thiểu là $ 1",
             "การบำรุงรักษาเซิร์ฟเวอร์", "ﺭﺎﻌﺳﺃ ﻑﺮﺼﻟﺍ ﺪﻤﺘﻌﺗ ﻰﻠﻋ ﺔﻟﻭﺪﻟﺍ"}) {
        std::vector<std::size_t> clusters = TextLayout::graphemeBoundaries(text);
        std::set<std::size_t> between(clusters.begin(), clusters.end());
        for (int width = 30; width <= 200; width += 10) {
            for (const TextLayout::Line& line : TextLayout::lines(text, width, tenPerCodePoint)) {
                EXPECT_TRUE(between.count(line.begin)) << text << " at " << width;
                EXPECT_TRUE(between.count(line.end)) << text << " at " << width;
            }
        }
    }
}

TEST(TextLayout, DisplayOrderArabicPutsTheStartOfTheSentenceOnTheFirstLine)
{
    // "Gift 1000 free coins to your friend", stored in display order: its first word, "ﺔﻳﺪﻫ", is last.
    const std::string stored = "ﻚﻘﻳﺪﺼﻟ ﺔﻴﻧﺎﺠﻣ ﺔﻳﺪﻘﻧ ﺔﻌﻄﻗ 1000 ﺔﻳﺪﻫ";
    EXPECT_TRUE(TextLayout::isDisplayOrderArabic(stored));
    std::vector<std::string> lines = laidOut(stored, 160);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "ﺔﻌﻄﻗ 1000 ﺔﻳﺪﻫ");
    EXPECT_EQ(lines[1], "ﺔﻴﻧﺎﺠﻣ ﺔﻳﺪﻘﻧ");
    EXPECT_EQ(lines[2], "ﻚﻘﻳﺪﺼﻟ");
    // Each line keeps its stored order, so read bottom to top the lines give back the stored text.
    EXPECT_EQ(joined({lines[2], lines[1], lines[0]}, " "), stored);
}

TEST(TextLayout, LineBreaksOfTheTextStayAndParagraphsKeepTheirOrder)
{
    EXPECT_EQ(laidOut("YOU ARE BANNED \nFOR MALICIOUS ACTIVITY/USING VPN", 0),
              (std::vector<std::string>{"YOU ARE BANNED", "FOR MALICIOUS ACTIVITY/USING VPN"}));
    std::vector<std::string> arabic = laidOut("ﺭﻮﻈﺤﻣ ﺖﻧﺍ\nNPV ﻡﺍﺪﺨﺘﺳﺍ / ﺚﻴﺒﺨﻟﺍ ﻁﺎﺸﻨﻠﻟ", 1000);
    EXPECT_EQ(arabic, (std::vector<std::string>{"ﺭﻮﻈﺤﻣ ﺖﻧﺍ", "NPV ﻡﺍﺪﺨﺘﺳﺍ / ﺚﻴﺒﺨﻟﺍ ﻁﺎﺸﻨﻠﻟ"}));
    EXPECT_EQ(laidOut("Exchange rates may change sometimes, Don't use VPN\nVPN users will be banned", 300),
              (std::vector<std::string>{"Exchange rates may change", "sometimes, Don't use VPN", "VPN users will be banned"}));
}

TEST(TextLayout, AWordWiderThanTheBoxStaysWholeAndSpacesAtTheEndsAreNotDrawn)
{
    EXPECT_EQ(laidOut("ZURÜCKZIEHEN", 50), (std::vector<std::string>{"ZURÜCKZIEHEN"}));
    EXPECT_EQ(laidOut("REIVINDICAR ", 300), (std::vector<std::string>{"REIVINDICAR"}));
    EXPECT_EQ(laidOut("50 pièces, 1 tour gratuit\u00A0!", 260),
              (std::vector<std::string>{"50 pièces, 1 tour", "gratuit\u00A0!"})) << "no break at a no-break space";
}

} // namespace
