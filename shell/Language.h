#pragma once
// The scene's text writer and the four text tables of the game. When it starts it shows the language
// intro on the first run only ("first_lang"), then writes every text element it holds from
// MULTI_LANG_GENERAL in the stored language ("lang"); the claim, cancel, send, back and withdraw labels
// in upper case. The language panel calls initTexts again after a pick, so a scene changes language at
// once. Other parts read the tables through text() at the moment they write their own texts.
//
// One copy of each table: the withdrawal status and notification tables live in core (the balance and
// retention code below the shell read them), the scene texts and the survey title in LanguageTables.

#include "core/NotificationTexts.h"
#include "core/RequestedTexts.h"
#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"
#include "shell/LanguageTables.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class Prefs;
}

namespace shell {

class Language final : public engine::Component {
    PILLOWICK_COMPONENT(Language)
public:
    // Language indexes, the rows of every table.
    static constexpr std::int32_t LANG_US = 0;
    static constexpr std::int32_t LANG_UK = 1;
    static constexpr std::int32_t LANG_BZ = 2;
    static constexpr std::int32_t LANG_SP = 3;
    static constexpr std::int32_t LANG_FR = 4;
    static constexpr std::int32_t LANG_GN = 5;
    static constexpr std::int32_t LANG_IT = 6;
    static constexpr std::int32_t LANG_PT = 7;
    static constexpr std::int32_t LANG_TH = 8;
    static constexpr std::int32_t LANG_TK = 9;
    static constexpr std::int32_t LANG_PO = 10;
    static constexpr std::int32_t LANG_VT = 11;

    // Text keys of MULTI_LANG_GENERAL.
    static constexpr std::int32_t LANG_CONGRATS = 0;
    static constexpr std::int32_t LANG_YOU_WIN = 1;
    static constexpr std::int32_t LANG_CLAIM = 2;
    static constexpr std::int32_t LANG_MONEY_WITHDRAWAL = 3;
    static constexpr std::int32_t LANG_1_COIN = 4;
    static constexpr std::int32_t LANG_PAYPAL = 5;
    static constexpr std::int32_t LANG_REDEEM_WHEN = 6;
    static constexpr std::int32_t LANG_GIFT = 7;
    static constexpr std::int32_t LANG_CANCEL = 8;
    static constexpr std::int32_t LANG_SEND = 9;
    static constexpr std::int32_t LANG_BACK = 10;
    static constexpr std::int32_t LANG_WITHDRAW = 11;
    static constexpr std::int32_t LANG_SETTINGS = 12;
    static constexpr std::int32_t LANG_MUSIC = 13;
    static constexpr std::int32_t LANG_NOTIFICATION = 14;
    static constexpr std::int32_t LANG_SHARE = 15;
    static constexpr std::int32_t LANG_RATE = 16;
    static constexpr std::int32_t LANG_INFO = 17;
    static constexpr std::int32_t LANG_LANGUAGE = 18;
    static constexpr std::int32_t LANG_UPDATE = 19;
    static constexpr std::int32_t LANG_UPDATE_LATEST = 20;
    static constexpr std::int32_t LANG_CLICK_HERE = 21;
    static constexpr std::int32_t LANG_CLICK_BACKGROUND = 22;
    static constexpr std::int32_t LANG_SERVER_UPDATE = 23;
    static constexpr std::int32_t LANG_GIFT_TITLE = 24;
    static constexpr std::int32_t LANG_VPN_BAN = 25;
    static constexpr std::int32_t LANG_BENNED = 26;

    // Text keys of MULTI_LANG_REQUESTED and MULTI_LANG_NOTIFICATION.
    static constexpr std::int32_t LANG_REQUEST_PROCESS = core::RequestedTexts::LANG_REQUEST_PROCESS;
    static constexpr std::int32_t LANG_YOU_REQUESTED = core::RequestedTexts::LANG_YOU_REQUESTED;
    static constexpr std::int32_t LANG_CHECK_INTERNET = core::RequestedTexts::LANG_CHECK_INTERNET;
    static constexpr std::int32_t LANG_MINIMUN_1 = core::RequestedTexts::LANG_MINIMUN_1;
    static constexpr std::int32_t LANG_REQUEST_TIME = core::RequestedTexts::LANG_REQUEST_TIME;
    static constexpr std::int32_t LANG_REWARD_READY = core::NotificationTexts::LANG_REWARD_READY;
    static constexpr std::int32_t LANG_COINS_WAITING = core::NotificationTexts::LANG_COINS_WAITING;

    static constexpr const LanguageTables::General& MULTI_LANG_GENERAL = LanguageTables::MULTI_LANG_GENERAL;
    static constexpr const core::RequestedTexts::Table& MULTI_LANG_REQUESTED = core::RequestedTexts::MULTI_LANG_REQUESTED;
    static constexpr const core::NotificationTexts::Table& MULTI_LANG_NOTIFICATION
        = core::NotificationTexts::MULTI_LANG_NOTIFICATION;
    static constexpr const LanguageTables::Survey& POT_SURVEY_GENERAL = LanguageTables::POT_SURVEY_GENERAL;

    engine::Ref<engine::Element> langIntro;
    engine::Ref<engine::Text> tx_congratulations;
    engine::Ref<engine::Text> tx_you_won;
    engine::Ref<engine::Text> tx_claim;
    engine::Ref<engine::Text> tx_money_withdrawal;
    engine::Ref<engine::Text> tx_1_coin;
    engine::Ref<engine::Text> tx_withdraw_when_exchange_rate;
    engine::Ref<engine::Text> tx_gift_1000_free_coin;
    engine::Ref<engine::Text> tx_minimum_amount_for_withdraw; // keeps its scene text
    engine::Ref<engine::Text> tx_cancel;
    engine::Ref<engine::Text> tx_submit;
    engine::Ref<engine::Text> tx_back;
    engine::Ref<engine::Text> tx_withdraw;
    engine::Ref<engine::Text> tx_settings;
    engine::Ref<engine::Text> tx_music;
    engine::Ref<engine::Text> tx_notification;
    engine::Ref<engine::Text> tx_share;
    engine::Ref<engine::Text> tx_rate;
    engine::Ref<engine::Text> tx_info;
    engine::Ref<engine::Text> tx_info2;
    engine::Ref<engine::Text> tx_language;
    engine::Ref<engine::Text> tx_back2;
    engine::Ref<engine::Text> tx_back3;
    engine::Ref<engine::Text> tx_data_in_info_card; // keeps its scene text
    engine::Ref<engine::Text> tx_update;
    engine::Ref<engine::Text> tx_update_to_leatest_release;
    engine::Ref<engine::Text> tx_click_here;
    engine::Ref<engine::Text> tx_server_update;
    engine::Ref<engine::Text> tx_banned;
    engine::Ref<engine::Text> tx_click_on_background_color;
    engine::Ref<engine::Text> tx_gift;

    // Shows the intro on the first run only, then remembers that it was shown.
    void initLangIntro();
    // Writes every text element from the stored language.
    void initTexts();

    // The stored language ("lang"); the tables read a value outside 0..11 as 0.
    [[nodiscard]] static std::int32_t storedLanguage(const platform::Prefs& prefs);
    // MULTI_LANG_GENERAL at [lang, key].
    [[nodiscard]] static std::string_view general(std::int32_t lang, std::int32_t key);
    // What tx_withdraw_when_exchange_rate shows: the exchange-rate line and the VPN line.
    [[nodiscard]] static std::string exchangeRateNotice(std::int32_t lang);

    void start() override;
    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
};

} // namespace shell
