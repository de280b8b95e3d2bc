#pragma once
// The game-wide constants: start balance, payout limit, login, gift, ban and review values, ad type
// bases, game ids, backgrounds, sibling-game icon states, payment methods and withdrawal amounts.
// Nothing changes them; they are compile-time constants so that switch statements can use them.

#include <cstdint>

namespace core {

struct Cons {
    static constexpr std::int32_t START_GOLD = 500;
    static constexpr std::int32_t CASH_PAYOUT_LIMIT = 1;
    static constexpr std::int32_t LOGIN_NONE = 11;
    static constexpr std::int32_t LOGIN_DEVICE = 33;
    static constexpr std::int32_t GIFT_FRIEND_NONE = 4;
    static constexpr std::int32_t GIFT_FRIEND_DONE = 5;
    static constexpr std::int32_t AD_TYPE_INTER = 10;
    static constexpr std::int32_t AD_TYPE_VID = 20;

    static constexpr std::int32_t GAME_TURN_WHEEL = 1;
    static constexpr std::int32_t GAME_SLOT_MACHINE = 2;
    static constexpr std::int32_t GAME_DROP_COIN = 3;
    static constexpr std::int32_t GAME_KNIFE_HIT = 4;
    static constexpr std::int32_t GAME_CLAW_MACHINE = 5;
    static constexpr std::int32_t GAME_TREASURE_HUNT = 6;
    static constexpr std::int32_t GAME_LUCKY_SCRATCH = 7;

    static constexpr std::int32_t BACKGROUND_NATURAL = 1;
    static constexpr std::int32_t BACKGROUND_DISCO = 2;
    static constexpr std::int32_t OTHER_GAME_CAR_NOT_AVAIL = 0;
    static constexpr std::int32_t OTHER_GAME_CAR_AVAIL = 1;
    static constexpr std::int32_t OTHER_GAME_CAR_OPENED = 2;
    static constexpr std::int32_t OTHER_GAME_CAT_NOT_AVAIL = 0;
    static constexpr std::int32_t OTHER_GAME_CAT_AVAIL = 1;
    static constexpr std::int32_t OTHER_GAME_CAT_OPENED = 2;

    static constexpr std::int32_t PAYMENT_PAYPAL = 1;
    static constexpr std::int32_t PAYMENT_AMAZON = 2;
    static constexpr std::int32_t PAYMENT_PAYEER = 3;
    static constexpr std::int32_t PAYMENT_BINANCE = 4;
    static constexpr float DOLLAR_1 = 1.0f;
    static constexpr float DOLLAR_5 = 5.0f;
    static constexpr float DOLLAR_20 = 20.0f;
    static constexpr float DOLLAR_50 = 50.0f;

    static constexpr std::int32_t BANNED_TRUE = 1;
    static constexpr std::int32_t BANNED_FALSE = 0;
    static constexpr std::int32_t REVIEW_DONE = 1;
    static constexpr std::int32_t REVIEW_NONE = 0;
    static constexpr std::int32_t REVIEWS_CLOSED = 0;
    static constexpr std::int32_t REVIEWS_OPEN = 1;
};

} // namespace core
