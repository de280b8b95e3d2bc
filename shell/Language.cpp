/*
 * Writes the scene's labels in the stored language. start() settles the intro and then calls
 * initTexts, which reads the language from the prefs, walks kSlots and copies one table entry into
 * each text element that is set. The language reaches initTexts only through the prefs, so code
 * that changes it has to store the new index first and call initTexts afterwards, as LangSelect
 * does.
 */
#include "shell/Language.h"

#include "core/Pref.h"
#include "engine/Runtime.h"
#include "platform/Prefs.h"
#include "shell/UpperCase.h"

#include <string>

namespace shell {

namespace {

// Whether a slot's entry goes out as the table has it or through upperCased.
enum class Case { AsWritten, Upper };

struct Slot {
    // A pointer to a member, not to an element: the one constant table serves every Language
    // component, and initTexts applies it to its own object with this->*.
    engine::Ref<engine::Text> Language::*text;
    std::int32_t key;
    Case letterCase;
};

// Every text element the tables fill, with its key; tx_withdraw_when_exchange_rate is written apart
// (two keys joined), tx_minimum_amount_for_withdraw and tx_data_in_info_card keep their scene texts.
constexpr Slot kSlots[] = {
    {&Language::tx_congratulations, Language::LANG_CONGRATS, Case::AsWritten},
    {&Language::tx_you_won, Language::LANG_YOU_WIN, Case::AsWritten},
    {&Language::tx_claim, Language::LANG_CLAIM, Case::Upper},
    {&Language::tx_money_withdrawal, Language::LANG_MONEY_WITHDRAWAL, Case::AsWritten},
    {&Language::tx_1_coin, Language::LANG_1_COIN, Case::AsWritten},
    {&Language::tx_gift_1000_free_coin, Language::LANG_GIFT, Case::AsWritten},
    {&Language::tx_cancel, Language::LANG_CANCEL, Case::Upper},
    {&Language::tx_submit, Language::LANG_SEND, Case::Upper},
    {&Language::tx_back, Language::LANG_BACK, Case::Upper},
    {&Language::tx_back2, Language::LANG_BACK, Case::Upper},
    {&Language::tx_back3, Language::LANG_BACK, Case::Upper},
    {&Language::tx_withdraw, Language::LANG_WITHDRAW, Case::Upper},
    {&Language::tx_settings, Language::LANG_SETTINGS, Case::AsWritten},
    {&Language::tx_music, Language::LANG_MUSIC, Case::AsWritten},
    {&Language::tx_notification, Language::LANG_NOTIFICATION, Case::AsWritten},
    {&Language::tx_share, Language::LANG_SHARE, Case::AsWritten},
    {&Language::tx_rate, Language::LANG_RATE, Case::AsWritten},
    {&Language::tx_info, Language::LANG_INFO, Case::AsWritten},
    {&Language::tx_info2, Language::LANG_INFO, Case::AsWritten},
    {&Language::tx_language, Language::LANG_LANGUAGE, Case::AsWritten},
    {&Language::tx_update, Language::LANG_UPDATE, Case::AsWritten},
    {&Language::tx_update_to_leatest_release, Language::LANG_UPDATE_LATEST, Case::AsWritten},
    {&Language::tx_click_here, Language::LANG_CLICK_HERE, Case::AsWritten},
    {&Language::tx_server_update, Language::LANG_SERVER_UPDATE, Case::AsWritten},
    {&Language::tx_banned, Language::LANG_BENNED, Case::AsWritten},
    {&Language::tx_click_on_background_color, Language::LANG_CLICK_BACKGROUND, Case::AsWritten},
    {&Language::tx_gift, Language::LANG_GIFT_TITLE, Case::AsWritten},
};

} // namespace

std::int32_t Language::storedLanguage(const platform::Prefs& prefs)
{
    return core::Pref::PREF_SETTING_LANG.read(prefs);
}

// The language picks the row and the key the column: lang 4 with LANG_BACK (10) gives "Arrière".
std::string_view Language::general(std::int32_t lang, std::int32_t key)
{
    return core::textAt(MULTI_LANG_GENERAL, lang, key);
}

// For lang 0 the result is "Exchange rates may change sometimes, Don't use VPN" with "VPN users
// will be banned" on the line below. The views are turned into strings before they are joined with
// +.
std::string Language::exchangeRateNotice(std::int32_t lang)
{
    return std::string(general(lang, LANG_REDEEM_WHEN)) + "\n" + std::string(general(lang, LANG_VPN_BAN));
}

void Language::start()
{
    initLangIntro();
    initTexts();
}

void Language::initLangIntro()
{
    auto& prefs = runtime().prefs();
    // Read before the write below, so that the first run still sees 0 and shows the intro.
    bool shownBefore = core::Pref::FIRST_LANG.read(prefs) != 0;
    if (langIntro)
        langIntro->setActive(!shownBefore);
    // The flag is stored as soon as the intro has been shown, not when a language is picked, and
    // also when langIntro is not set. A second call therefore reads 1 and hides the intro.
    if (!shownBefore) {
        core::Pref::FIRST_LANG.write(prefs, 1);
        (void)prefs.save();
    }
}

void Language::initTexts()
{
    std::int32_t lang = storedLanguage(runtime().prefs());
    for (const Slot& slot : kSlots) {
        engine::Text* text = (this->*slot.text).get();
        // A scene sets only the elements it has; the slots of the others are skipped.
        if (!text)
            continue;
        std::string_view entry = general(lang, slot.key);
        // With lang 0, tx_back turns "Back" into "BACK", while tx_share keeps "Share" as it is.
        text->text = slot.letterCase == Case::Upper ? upperCased(entry) : std::string(entry);
    }
    if (tx_withdraw_when_exchange_rate)
        tx_withdraw_when_exchange_rate->text = exchangeRateNotice(lang);
}

// The two elements that initTexts leaves alone are listed here as well.
void Language::fields(engine::FieldVisitor& v)
{
    v.field("langIntro", langIntro);
    v.field("tx_congratulations", tx_congratulations);
    v.field("tx_you_won", tx_you_won);
    v.field("tx_claim", tx_claim);
    v.field("tx_money_withdrawal", tx_money_withdrawal);
    v.field("tx_1_coin", tx_1_coin);
    v.field("tx_withdraw_when_exchange_rate", tx_withdraw_when_exchange_rate);
    v.field("tx_gift_1000_free_coin", tx_gift_1000_free_coin);
    v.field("tx_minimum_amount_for_withdraw", tx_minimum_amount_for_withdraw);
    v.field("tx_cancel", tx_cancel);
    v.field("tx_submit", tx_submit);
    v.field("tx_back", tx_back);
    v.field("tx_withdraw", tx_withdraw);
    v.field("tx_settings", tx_settings);
    v.field("tx_music", tx_music);
    v.field("tx_notification", tx_notification);
    v.field("tx_share", tx_share);
    v.field("tx_rate", tx_rate);
    v.field("tx_info", tx_info);
    v.field("tx_info2", tx_info2);
    v.field("tx_language", tx_language);
    v.field("tx_back2", tx_back2);
    v.field("tx_back3", tx_back3);
    v.field("tx_data_in_info_card", tx_data_in_info_card);
    v.field("tx_update", tx_update);
    v.field("tx_update_to_leatest_release", tx_update_to_leatest_release);
    v.field("tx_click_here", tx_click_here);
    v.field("tx_server_update", tx_server_update);
    v.field("tx_banned", tx_banned);
    v.field("tx_click_on_background_color", tx_click_on_background_color);
    v.field("tx_gift", tx_gift);
}

// Calling initTexts again is harmless to the texts, as it rewrites them from the prefs; calling
// initLangIntro again closes an open intro.
void Language::operations(engine::Operations& ops)
{
    ops.add("initLangIntro", [this] { initLangIntro(); });
    ops.add("initTexts", [this] { initTexts(); });
}

} // namespace shell
