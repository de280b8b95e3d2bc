#pragma once
// The keys of the persistent settings store, one static field per key holding the key text. Every
// other file names these fields instead of spelling a key. Five keys are used by their text alone
// ("redeem", "music", "first_lang", "is_noti", "times_op_surv"); they are not fields here.

#include <string_view>

namespace core {

struct Pref {
    static constexpr std::string_view PREF_COINS = "totalGold";
    static constexpr std::string_view PREF_WHICH_LOGIN = "is_log";
    static constexpr std::string_view PREF_DEVICE_PASSWORD = "device_pass";
    static constexpr std::string_view PREF_IS_GIFT_FRIEND = "is_gft_frnd";
    static constexpr std::string_view PREF_SETTINGS_MUSIC = "music";
    static constexpr std::string_view PREF_SETTINGS_NOTIFICATION = "sett_noti";
    static constexpr std::string_view PREF_EXCHANGE_OLD = "ex_old";
    static constexpr std::string_view PREF_EXCHANGE_NEW = "ex_new";
    static constexpr std::string_view PREF_EXCHANGE_NEW_STRING = "ex_new_str";
    static constexpr std::string_view RPEF_CASH_REQUESTED_AMOUNT = "cash_amount";
    static constexpr std::string_view PREF_USER_ID = "u_id";
    static constexpr std::string_view PREF_BACKGROUND_TYPE = "background";
    static constexpr std::string_view PREF_SETTING_LANG = "lang";
    static constexpr std::string_view PREF_GUIDE_LANG = "guide_back";
    static constexpr std::string_view PREF_WHICH_GAME = "which_game";
    static constexpr std::string_view PREF_IS_OTHER_GAMES_CAR = "is_car";
    static constexpr std::string_view PREF_IS_OTHER_GAMES_CAT = "is_cat";
    static constexpr std::string_view PREF_FREE_SPINS = "free_spins";
    static constexpr std::string_view PREF_IS_BANNED = "is_ban";
    static constexpr std::string_view PREF_REWARD_FILL = "reward_fill";
    static constexpr std::string_view PREF_ADS_COIN_START = "ads_coin_start";
    static constexpr std::string_view PREF_IS_REVIEWED = "review";
    static constexpr std::string_view PREF_IS_REVIEWS_OPEND = "review_open";
    static constexpr std::string_view PREF_COUNTRY_REVIEW_START = "review_country";
    static constexpr std::string_view PREF_TIMES_GIVE_LOW_RATE = "review_low";
};

} // namespace core
