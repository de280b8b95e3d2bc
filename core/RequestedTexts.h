#pragma once
// The withdrawal status texts, one row per language index 0 to 11 (stored under "lang"), one column
// per text key. The text writer of the shell (Language) exposes this same table as its
// MULTI_LANG_REQUESTED; it lives here because the Manager writes the withdrawal status and the balance
// layer sits below the shell. Row 9 keeps its Arabic in display order (already shaped, right-to-left
// runs reversed) for a renderer that draws left to right without shaping.

#include "core/TextTable.h"

#include <cstdint>
#include <string_view>

namespace core {

struct RequestedTexts {
    static constexpr std::int32_t LANG_REQUEST_PROCESS = 0;
    static constexpr std::int32_t LANG_YOU_REQUESTED = 1;
    static constexpr std::int32_t LANG_CHECK_INTERNET = 2;
    static constexpr std::int32_t LANG_MINIMUN_1 = 3;
    static constexpr std::int32_t LANG_REQUEST_TIME = 4;
    static constexpr std::size_t kLanguages = 12;
    static constexpr std::size_t kKeys = 5;

    using Table = TextTable<kLanguages, kKeys>;
    static constexpr Table MULTI_LANG_REQUESTED = {{
    {{"Your request is being processed", "You requested", "Check your connection", "Minimum amount for payout is $1", "Payments are transferred within 7 days"}}, // 0
    {{"Your request is being processed", "You requested", "Check your connection", "Minimum amount for payout is $1", "Payments are transferred within 7 days"}}, // 1
    {{"Sua solicitação está sendo processada", "Você pediu", "Verifique a sua conexão com a internet", "O valor mínimo para pagamento é de $ 1", "Os pagamentos são transferidos dentro de 7 dias"}}, // 2
    {{"Tu petición está siendo procesada", "Usted solicitó", "Comprueba tu conexión a Internet", "El monto mínimo para el pago es de $1", "Los pagos se transfieren dentro de los 7 días."}}, // 3
    {{"Votre demande est en cours de traitement", "Vous avez requis", "Vérifiez votre connection internet", "Le montant minimum pour le paiement est de 1 $", "Les paiements sont transférés dans les 7 jours"}}, // 4
    {{"Ihre Anfrage wird bearbeitet", "Du hast angefragt", "Überprüfen Sie Ihre Verbindung", "Der Mindestbetrag für die Auszahlung beträgt 1 $", "Zahlungen werden innerhalb von 7 Tagen überwiesen"}}, // 5
    {{"La tua richiesta sta per essere eseguita", "Hai richiesto", "Controlla la tua connessione Internet", "L'importo minimo per il pagamento è di $ 1", "I pagamenti vengono trasferiti entro 7 giorni"}}, // 6
    {{"Sua solicitação está sendo processada", "Você pediu", "Verifique a sua conexão com a internet", "O valor mínimo para pagamento é de $ 1", "Os pagamentos são transferidos dentro de 7 dias"}}, // 7
    {{"กำลังดำเนินการตามคำขอของคุณ", "คุณร้องขอ", "ตรวจสอบการเชื่อมต่ออินเทอร์เน็ตของคุณ", "จำนวนเงินขั้นต่ำสำหรับการจ่ายเงินคือ $1", "โอนเงินภายใน 7 วัน"}}, // 8
    {{"ﻚﺒﻠﻃ ﺔﺠﻟﺎﻌﻣ ﻢﺘﻳ", "ﺖﺒﻠﻃ", "ﺔﻜﺒﺸﻟﺍ ﻦﻣ ﻖﻘﺤﺗ", "ﺭﻻﻭﺩ 1 ﻮﻫ ﻊﻓﺪﻠﻟ ﻰﻧﺩﻷﺍ ﺪﺤﻟﺍ", "ﻡﺎﻳﺃ 7 ﻥﻮﻀﻏ ﻲﻓ ﺕﺎﻋﻮﻓﺪﻤﻟﺍ ﻞﻳﻮﺤﺗ ﻢﺘﻳ"}}, // 9
    {{"Twoje żądanie jest przetwarzane", "Prosiłeś", "Sprawdź swoje połączenie", "Minimalna kwota wypłaty to $1", "Płatności są przekazywane w ciągu 7 dni"}}, // 10
    {{"Yêu cầu của bạn đang được tiến hành", "Bạn đã yêu cầu", "Kiểm tra kết nối của bạn", "Số tiền thanh toán tối thiểu là $ 1", "Thanh toán được chuyển trong vòng 7 ngày"}}, // 11
    }};

    // The text of `key` in language `lang`; a language outside 0..11 reads as 0.
    [[nodiscard]] static std::string_view text(std::int32_t lang, std::int32_t key);
};

inline std::string_view RequestedTexts::text(std::int32_t lang, std::int32_t key) { return textAt(MULTI_LANG_REQUESTED, lang, key); }

} // namespace core
