// The four text tables as the game holds them, upper case with full case mapping, and the scene's text
// writer with its intro and language panel on the real overlay.

#include "GameHarness.h"

#include "core/Pref.h"
#include "shell/LangSelect.h"
#include "shell/Language.h"
#include "shell/UpperCase.h"

#include <gtest/gtest.h>
#include <string>

namespace games_test {
namespace {

using shell::Language;

// A template because the tables' rows differ in width (27, 5 and 2 entries in three of them), so
// no single parameter type is assumed: a table only needs size(), indexing and rows that compare
// equal. The name is passed in because a failure here would otherwise not say which of the four
// tables it came from.
template<class Table>
void expectUkRowIsUsRow(const Table& table, const char* name)
{
    EXPECT_EQ(table.size(), 12u) << name;
    // Whole rows are compared, so a single entry corrected in the US row but not in the UK row
    // fails.
    EXPECT_EQ(table[Language::LANG_UK], table[Language::LANG_US]) << name;
}

TEST(LanguageTables, TwelveRowsTheUkRowIsTheUsRowAndRowSevenDiffersOnlyByAFullStop)
{
    expectUkRowIsUsRow(Language::MULTI_LANG_GENERAL, "MULTI_LANG_GENERAL");
    expectUkRowIsUsRow(Language::MULTI_LANG_REQUESTED, "MULTI_LANG_REQUESTED");
    expectUkRowIsUsRow(Language::MULTI_LANG_NOTIFICATION, "MULTI_LANG_NOTIFICATION");
    expectUkRowIsUsRow(Language::POT_SURVEY_GENERAL, "POT_SURVEY_GENERAL");
    // The widths are read from row 0, the US row. The 27 is also the bound of the key loop below,
    // so a new column needs both numbers changed.
    EXPECT_EQ(Language::MULTI_LANG_GENERAL[0].size(), 27u);
    EXPECT_EQ(Language::MULTI_LANG_REQUESTED[0].size(), 5u);
    EXPECT_EQ(Language::MULTI_LANG_NOTIFICATION[0].size(), 2u);

    const auto& general = Language::MULTI_LANG_GENERAL;
    for (std::int32_t key = 0; key < 27; ++key) {
        // The one key where the two Portuguese rows, 7 and 2, may differ. It is left out here and
        // checked by itself after the loop.
        if (key == Language::LANG_REDEEM_WHEN)
            continue;
        EXPECT_EQ(general[Language::LANG_PT][key], general[Language::LANG_BZ][key]) << "key " << key;
    }
    // Both sides become std::string so that the full stop can be appended: row 7 has to be row 2
    // plus "." and nothing else.
    EXPECT_EQ(std::string(general[Language::LANG_PT][Language::LANG_REDEEM_WHEN]),
              std::string(general[Language::LANG_BZ][Language::LANG_REDEEM_WHEN]) + ".");
    // The check above only ties the two rows to each other, and two equally wrong texts would pass
    // it. Spelling one out fixes both.
    EXPECT_EQ(general[Language::LANG_PT][Language::LANG_REDEEM_WHEN], "As taxas de câmbio podem mudar às vezes, não use VPN.");
    EXPECT_EQ(Language::MULTI_LANG_REQUESTED[Language::LANG_PT], Language::MULTI_LANG_REQUESTED[Language::LANG_BZ]);
}

TEST(LanguageTables, EntriesKeepTheirSpacingLineBreaksAndNoBreakSpaces)
{
    const auto& general = Language::MULTI_LANG_GENERAL;
    // The comparison is exact, so the space at the end is part of the entry. Trimming the tables
    // would fail here, and the upper case test below expects the same space to come through.
    EXPECT_EQ(general[Language::LANG_BZ][Language::LANG_CLAIM], "Reivindicar ");
    EXPECT_EQ(general[Language::LANG_SP][Language::LANG_CLICK_HERE], "haga clic aquí1");
    EXPECT_EQ(general[Language::LANG_US][Language::LANG_BENNED], "YOU ARE BANNED \nFOR MALICIOUS ACTIVITY/USING VPN");
    EXPECT_EQ(general[Language::LANG_IT][Language::LANG_BENNED], "SEI BANNATO\nPER ATTIVITÀ DANNOSE/UTILIZZO DI VPN");
    EXPECT_EQ(general[Language::LANG_TK][Language::LANG_CONGRATS], "ﺎﻨﻴﻧﺎﻬﺗ!");
    // The no-break space is written as an escape because in the source it looks just like a plain
    // space, and a plain space in the table has to fail.
    EXPECT_EQ(Language::MULTI_LANG_NOTIFICATION[Language::LANG_FR][Language::LANG_COINS_WAITING],
              "50 pièces, 1 tour gratuit\u00A0!");
    EXPECT_EQ(Language::POT_SURVEY_GENERAL[Language::LANG_FR][0],
              "Répondez à des sondages et gagnez beaucoup de pièces\u00A0!");
    EXPECT_EQ(Language::POT_SURVEY_GENERAL[Language::LANG_US][0], "Take surveys and earn a lot of coins!");
    EXPECT_EQ(Language::exchangeRateNotice(Language::LANG_US),
              "Exchange rates may change sometimes, Don't use VPN\nVPN users will be banned");
    // Rows run from 0 to 11, so 12 is the first one past the end, -1 lies just before the start
    // and 1000 is far out. Each must give the English entry and never index the table.
    for (std::int32_t outside : {12, -1, 1000})
        EXPECT_EQ(Language::general(outside, Language::LANG_CLAIM), "Claim") << outside;
}

TEST(UpperCase, FullUnicodeCaseMappingAndScriptsWithoutCaseUnchanged)
{
    struct Case {
        const char* text;
        const char* upper;
    };
    // "Straße" has six letters and "STRASSE" seven, so mapping one character to one character
    // cannot pass. Thai and the Arabic letter forms have no case and come back as they are. In the
    // last pair the byte 0xFF is not valid UTF-8, and then the whole text stays unchanged, even
    // the "a" before it.
    for (const Case& c : {Case{"Claim", "CLAIM"}, Case{"Hủy bỏ", "HỦY BỎ"}, Case{"Zurück", "ZURÜCK"},
             Case{"Straße", "STRASSE"}, Case{"Anulować", "ANULOWAĆ"}, Case{"Atrás", "ATRÁS"},
             Case{"Reivindicar ", "REIVINDICAR "}, Case{"รับรางวัล", "รับรางวัล"},
             Case{"ﻚﺗﺄﻓﺎﻜﻣ ﻲﻠﻋ ﻞﺼﺣﺍ", "ﻚﺗﺄﻓﺎﻜﻣ ﻲﻠﻋ ﻞﺼﺣﺍ"}, Case{"a\xff", "a\xff"}})
        EXPECT_EQ(shell::upperCased(c.text), c.upper) << c.text;
}

// GoogleTest builds a new fixture for each test, so each starts from a fresh install. Within a
// test, launch() reuses the same harness and its prefs, which is how a second call acts as the
// next start of the game on the same device.
class LanguageScene : public ::testing::Test {
protected:
    void launch()
    {
        game.load("TurnWheel");
        game.frames(1);
    }
    // The Text pointer is used unchecked, so the path must name an element that has a Text
    // component.
    [[nodiscard]] std::string text(const char* path) const { return game.element(path).get<engine::Text>()->text; }
    [[nodiscard]] bool intro() const { return game.element("Overlay/LangPanel").activeSelf(); }

    GameHarness game{7, nullptr, GameHarness::Install::Fresh};
};

TEST_F(LanguageScene, FreshInstallShowsEnglishAndTheIntroOnceEvenWithoutAPick)
{
    launch();
    EXPECT_TRUE(intro());
    // Button labels are shown in upper case: the table's "Claim" appears as "CLAIM". The heading
    // further down, "Congratulations!", keeps the case of its entry.
    EXPECT_EQ(text("Overlay/RewardPopup/Card/Claim/tx_claim"), "CLAIM");
    EXPECT_EQ(text("Overlay/GiftPanel/Cancel/tx_cancel"), "CANCEL");
    EXPECT_EQ(text("Overlay/GiftPanel/Send/tx_submit"), "SEND");
    EXPECT_EQ(text("Overlay/RedeemPanel/Back/tx_back"), "BACK");
    EXPECT_EQ(text("Overlay/Redeem/Button/tx_withdraw"), "WITHDRAW");
    EXPECT_EQ(text("Overlay/RewardPopup/Card/tx_congratulations"), "Congratulations!");
    // The first launch sets this mark although no flag was tapped, and the language itself stays
    // unset. That is why the second launch no longer opens the intro.
    EXPECT_EQ(core::Pref::FIRST_LANG.read(game.prefs), 1);
    EXPECT_FALSE(game.prefs.hasKey(core::Pref::PREF_SETTING_LANG.key)) << "nothing picked";

    launch(); // the next launch
    EXPECT_FALSE(intro());
}

TEST_F(LanguageScene, FrenchAppliesAtOnceClosesThePanelAndStaysForTheNextLaunch)
{
    launch();
    // Asserted, because after a missed tap the checks below would only be reading the English
    // texts.
    ASSERT_TRUE(game.runtime().input().tap(game.element("Overlay/LangPanel/Card/Flag_FR")));
    game.frames(1);
    EXPECT_EQ(text("Overlay/RewardPopup/Card/Claim/tx_claim"), "RÉCLAMER");
    EXPECT_EQ(text("Overlay/SettingsPanel/Card/tx_settings"), "Réglages");
    EXPECT_FALSE(intro());
    EXPECT_EQ(core::Pref::PREF_SETTING_LANG.read(game.prefs), Language::LANG_FR);

    // Loading the scene again shows that the French texts come from the stored choice and not from
    // labels changed by the tap.
    launch();
    EXPECT_EQ(text("Overlay/RewardPopup/Card/Claim/tx_claim"), "RÉCLAMER");
    EXPECT_EQ(text("Overlay/GiftPanel/Cancel/tx_cancel"), "ANNULER");
}

TEST_F(LanguageScene, EveryFlagWritesItsRowAndUkReadsAsUs)
{
    launch();
    auto& panel = game.component<shell::LangSelect>();
    // Each handler is paired with the row it must store. They are called through member pointers
    // and not tapped, because a pick closes the panel and the next flag would no longer be on
    // screen.
    const std::vector<std::pair<void (shell::LangSelect::*)(), std::int32_t>> flags{
        {&shell::LangSelect::clickFlag_US, 0}, {&shell::LangSelect::clickFlag_UK, 1}, {&shell::LangSelect::clickFlag_BZ, 2},
        {&shell::LangSelect::clickFlag_SP, 3}, {&shell::LangSelect::clickFlag_FR, 4}, {&shell::LangSelect::clickFlag_GN, 5},
        {&shell::LangSelect::clickFlag_IT, 6}, {&shell::LangSelect::clickFlag_PT, 7}, {&shell::LangSelect::clickFlag_TH, 8},
        {&shell::LangSelect::clickFlag_TK, 9}, {&shell::LangSelect::clickFlag_PO, 10}, {&shell::LangSelect::clickFlag_VT, 11}};
    for (auto [click, lang] : flags) {
        (panel.*click)();
        EXPECT_EQ(core::Pref::PREF_SETTING_LANG.read(game.prefs), lang);
        // The UK and US rows are equal, so this text cannot tell flags 0 and 1 apart; only the
        // stored number above does.
        EXPECT_EQ(text("Overlay/SettingsPanel/Card/tx_settings"), Language::MULTI_LANG_GENERAL[lang][Language::LANG_SETTINGS]);
    }
    panel.clickFlag_VT();
    EXPECT_EQ(text("Overlay/GiftPanel/Cancel/tx_cancel"), "HỦY BỎ");
    panel.clickFlag_GN();
    // Three panels have a back label of their own, under three element names, and one pick must
    // rewrite all of them.
    EXPECT_EQ(text("Overlay/RedeemPanel/Back/tx_back"), "ZURÜCK");
    EXPECT_EQ(text("Overlay/SettingsPanel/Card/Back/tx_back2"), "ZURÜCK");
    EXPECT_EQ(text("Overlay/LangPanel/Card/Back/tx_back3"), "ZURÜCK");
}

TEST_F(LanguageScene, AStoredLanguageOutsideTheTablesReadsAsEnglishEverywhere)
{
    for (std::int32_t stored : {12, -1}) {
        // Stored before the launch, so the bad number is what the scene reads as it starts. 12 is
        // one past the last row and -1 one before the first.
        core::Pref::PREF_SETTING_LANG.write(game.prefs, stored);
        launch();
        EXPECT_EQ(text("Overlay/RewardPopup/Card/Claim/tx_claim"), "CLAIM") << stored;
        EXPECT_EQ(text("Overlay/Redeem/Status"), "Minimum amount for payout is $1") << stored;
        EXPECT_EQ(text("Overlay/SurveyOpener/Card/Title"), "Take surveys and earn a lot of coins!") << stored;
    }
}

} // namespace
} // namespace games_test
