#pragma once
// The reminder's texts, one row per language index 0 to 11 (stored under "lang"): the title and the
// line under it. The text writer of the shell (Language) exposes this same table as its
// MULTI_LANG_NOTIFICATION; it lives in core, as the withdrawal texts do, because the reminder is built
// in the retention layer, which the shell cannot reach. Row 9 keeps its Arabic in display order
// (already shaped, right-to-left runs reversed). The French line holds a no-break space before its "!".

#include "core/TextTable.h"

#include <cstdint>
#include <string_view>

namespace core {

struct NotificationTexts {
    static constexpr std::int32_t LANG_REWARD_READY = 0;
    static constexpr std::int32_t LANG_COINS_WAITING = 1;
    static constexpr std::size_t kLanguages = 12;
    static constexpr std::size_t kKeys = 2;

    using Table = TextTable<kLanguages, kKeys>;
    static constexpr Table MULTI_LANG_NOTIFICATION = {{
    {{"Reward Ready!", "50 coins, 1 free spin!"}}, // 0
    {{"Reward Ready!", "50 coins, 1 free spin!"}}, // 1
    {{"Recompensa pronta!", "50 moedas, 1 rodada grátis!"}}, // 2
    {{"¡Recompensa lista!", "¡50 monedas, 1 giro gratis!"}}, // 3
    {{"Récompense prête!", "50 pièces, 1 tour gratuit\u00a0!"}}, // 4
    {{"Belohnung bereit!", "50 Münzen, 1 Freispiel!!"}}, // 5
    {{"Ricompensa pronta!", "50 monete, 1 giro gratis!!"}}, // 6
    {{"Recompensa pronta!", "50 moedas, 1 rodada grátis!"}}, // 7
    {{"รางวัลพร้อม!", "เหรียญกำลังรอ!"}}, // 8
    {{"ﺓﺰﻫﺎﺟ ﺓﺄﻓﺎﻜﻤﻟﺍ!", "ﺮﻈﺘﻨﺗ ﺔﻴﻧﺪﻌﻤﻟﺍ ﺕﻼﻤﻌﻟﺍ!"}}, // 9
    {{"Nagroda gotowa!", "50 monet, 1 darmowy spin!"}}, // 10
    {{"Phần thưởng đã sẵn sàng!", "50 xu, 1 vòng quay miễn phí!"}}, // 11
    }};

    // The text of `key` in language `lang`; a language outside 0..11 reads as 0.
    [[nodiscard]] static std::string_view text(std::int32_t lang, std::int32_t key)
    {
        return textAt(MULTI_LANG_NOTIFICATION, lang, key);
    }
};

} // namespace core
