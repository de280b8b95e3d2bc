#pragma once
// The keys of the persistent settings store, each once with its key text, its type and the default
// its readers get while the key was never written. Code reads and writes a key only through these
// fields: Pref::PREF_COINS.read(prefs), Pref::PREF_COINS.write(prefs, 1200). No other file spells a
// key or a read default. The keys the game names by their text alone ("redeem", "music",
// "first_lang", "is_noti", "times_op_surv") are fields here too, named after their text; "music" is
// PREF_SETTINGS_MUSIC. Keys nothing reads have the type's zero as their default.

#include "core/Cons.h"
#include "platform/Prefs.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace core {

// One settings key: an int (std::int32_t), a float or a string (std::string_view).
template<class Type>
struct PrefKey {
    static_assert(std::is_same_v<Type, std::int32_t> || std::is_same_v<Type, float>
                  || std::is_same_v<Type, std::string_view>);
    // What a read gives: strings come back as their own copy.
    using Value = std::conditional_t<std::is_same_v<Type, std::string_view>, std::string, Type>;

    std::string_view key;
    Type fallback{};

    [[nodiscard]] Value read(const platform::Prefs& prefs) const
    {
        if constexpr (std::is_same_v<Type, std::int32_t>)
            return prefs.getInt(key, fallback);
        else if constexpr (std::is_same_v<Type, float>)
            return prefs.getFloat(key, fallback);
        else
            return prefs.getString(key, fallback);
    }
    void write(platform::Prefs& prefs, Type value) const
    {
        if constexpr (std::is_same_v<Type, std::int32_t>)
            prefs.setInt(key, value);
        else if constexpr (std::is_same_v<Type, float>)
            prefs.setFloat(key, value);
        else
            prefs.setString(key, value);
    }
    // Whether the key was ever written (a fresh install has none).
    [[nodiscard]] bool stored(const platform::Prefs& prefs) const { return prefs.hasKey(key); }
};

using IntPref = PrefKey<std::int32_t>;
using FloatPref = PrefKey<float>;
using StringPref = PrefKey<std::string_view>;

struct Pref {
    static constexpr IntPref PREF_COINS{"totalGold", Cons::START_GOLD};
    static constexpr IntPref PREF_WHICH_LOGIN{"is_log", Cons::LOGIN_NONE};
    static constexpr StringPref PREF_DEVICE_PASSWORD{"device_pass", ""};
    // The device id "device_pass" was made for (DeviceCredential).
    static constexpr StringPref PREF_DEVICE_PASSWORD_DEVICE{"device_pass_id", ""};
    static constexpr IntPref PREF_IS_GIFT_FRIEND{"is_gft_frnd", Cons::GIFT_FRIEND_NONE};
    static constexpr IntPref PREF_SETTINGS_MUSIC{"music", 1};
    static constexpr IntPref PREF_SETTINGS_NOTIFICATION{"sett_noti", 1};
    static constexpr FloatPref PREF_EXCHANGE_OLD{"ex_old"}; // never read
    static constexpr FloatPref PREF_EXCHANGE_NEW{"ex_new", 0.0f};
    static constexpr StringPref PREF_EXCHANGE_NEW_STRING{"ex_new_str", ""};
    static constexpr StringPref RPEF_CASH_REQUESTED_AMOUNT{"cash_amount"}; // never read
    static constexpr StringPref PREF_USER_ID{"u_id", ""};
    static constexpr IntPref PREF_BACKGROUND_TYPE{"background", Cons::BACKGROUND_DISCO};
    static constexpr IntPref PREF_SETTING_LANG{"lang", 0};
    static constexpr IntPref PREF_GUIDE_LANG{"guide_back", 0};
    static constexpr IntPref PREF_WHICH_GAME{"which_game", Cons::GAME_TURN_WHEEL};
    static constexpr IntPref PREF_IS_OTHER_GAMES_CAR{"is_car", 0};
    static constexpr IntPref PREF_IS_OTHER_GAMES_CAT{"is_cat", 0};
    static constexpr IntPref PREF_FREE_SPINS{"free_spins", 0};
    static constexpr IntPref PREF_IS_BANNED{"is_ban", Cons::BANNED_FALSE};
    static constexpr FloatPref PREF_REWARD_FILL{"reward_fill", 0.0f};
    static constexpr IntPref PREF_ADS_COIN_START{"ads_coin_start", 0};
    static constexpr IntPref PREF_IS_REVIEWED{"review", Cons::REVIEW_DONE};
    static constexpr IntPref PREF_IS_REVIEWS_OPEND{"review_open", Cons::REVIEWS_CLOSED};
    static constexpr FloatPref PREF_COUNTRY_REVIEW_START{"review_country"}; // never read
    static constexpr IntPref PREF_TIMES_GIVE_LOW_RATE{"review_low", 0};

    // Named by their text alone.
    static constexpr IntPref REDEEM{"redeem", 0};     // 1 a withdrawal is pending, -1 the last was refused
    static constexpr IntPref FIRST_LANG{"first_lang", 0}; // 1 once the language intro was shown
    static constexpr IntPref IS_NOTI{"is_noti", 0};       // 1 once the notification channel is registered
    static constexpr IntPref TIMES_OP_SURV{"times_op_surv", 0}; // times the survey opener was shown

    // The credit of coins won that the server has not confirmed yet, and the balance writes whose
    // outcome is not known yet (see PendingCredit).
    static constexpr IntPref PENDING_GOLD{"pending_gold", 0};
    static constexpr StringPref PENDING_WRITES{"pending_writes", ""};
    // The single unconfirmed write as stores written before writes had ids keep it; read once.
    static constexpr StringPref PENDING_PUT{"pending_put", ""};
    static constexpr IntPref PENDING_PUT_GOLD{"pending_put_gold", 0};
};

} // namespace core
