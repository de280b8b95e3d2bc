/*
 * Holds the shell's texts as compile-time tables that are looked up by position: the language
 * index picks the row and the text key picks the column. Language gives the indexes and keys their
 * names and reads the scene texts through core::textAt; for example, lang 3 with key 2 gives
 * "Reclamar". Nothing in an entry says which key it belongs to, so the order of the strings here
 * and the constants in Language.h have to change together.
 */
#pragma once
// The shell's own text tables: the scene texts (MULTI_LANG_GENERAL, 27 keys) and the survey opener's
// title (POT_SURVEY_GENERAL, one column), one row per language index 0 to 11. Rows 0 and 1 are the same
// English; row 7 is row 2 but for the full stop ending its exchange-rate line. The texts are content
// as written, odd spellings and trailing spaces included ("Reivindicar ", "haga clic aquí1"). Row 9
// holds Arabic already shaped into presentation forms and stored in display order (each right-to-left
// run reversed), which the text layout knows and wraps from the end.

#include "core/TextTable.h"

#include <cstddef>

namespace shell {

// All members are static, so no object is needed, and static constexpr members are implicitly
// inline, which gives the program one definition of each table however many files include this
// header. The entries are string literals and last for the whole run.
struct LanguageTables {
    // Row count of both tables, one more than the highest language index (LANG_VT, 11). A new
    // language goes in as a last row, with its own index in Language.h and a flag handler in
    // LangSelect. A row put in the middle would change what stored "lang" values mean: with a new
    // row at 2, a player who had stored 4 would get the texts that are row 3 now.
    static constexpr std::size_t kLanguages = 12;
    // Column count, one more than the highest key (LANG_BENNED, 26). A new text goes at the end of
    // every row, with key 27 and this count raised to 28. A string put in earlier would shift the
    // ones after it: placed before "Cancel" (key 8), it would itself appear in tx_cancel, and
    // tx_submit, which reads key 9, would show "Cancel".
    static constexpr std::size_t kGeneralKeys = 27;

    using General = core::TextTable<kLanguages, kGeneralKeys>;
    // Keys 2, 8, 9, 10 and 11 are kept in ordinary case here, because initTexts raises them when
    // it writes the labels. Keys 6 and 25 are two halves of one notice, which exchangeRateNotice
    // joins with a line break, while key 26 carries its own line break in every row. LANG_GIFT (7)
    // is the full sentence and LANG_GIFT_TITLE (24) the short title. A new entry in row 9 needs
    // the same shaped, reversed form as its neighbours; Arabic typed in reading order would not
    // match them.
    static constexpr General MULTI_LANG_GENERAL = {{
    {{"Congratulations!", "You win", "Claim", "Money Withdrawal", "1 coin", "PayPal email", "Exchange rates may change sometimes, Don't use VPN", "Gift 1000 free coins to your friend", "Cancel", "Send", "Back", "Withdraw", "Settings", "Music", "Notification", "Share", "Rate", "Info", "Language", "Update", "Update to latest release", "Click here", "Click in the background to change it", "Server Maintenance", "Gift", "VPN users will be banned", "YOU ARE BANNED \nFOR MALICIOUS ACTIVITY/USING VPN"}}, // 0
    {{"Congratulations!", "You win", "Claim", "Money Withdrawal", "1 coin", "PayPal email", "Exchange rates may change sometimes, Don't use VPN", "Gift 1000 free coins to your friend", "Cancel", "Send", "Back", "Withdraw", "Settings", "Music", "Notification", "Share", "Rate", "Info", "Language", "Update", "Update to latest release", "Click here", "Click in the background to change it", "Server Maintenance", "Gift", "VPN users will be banned", "YOU ARE BANNED \nFOR MALICIOUS ACTIVITY/USING VPN"}}, // 1
    {{"Parabéns!", "Você ganha", "Reivindicar ", "Retirada de dinheiro", "1 moeda", "PayPal email", "As taxas de câmbio podem mudar às vezes, não use VPN", "Presenteie 1000 moedas grátis para seu amigo", "Cancelar", "Mandar", "Voltar", "Retirada", "Configurações", "Música", "Notificação", "Participação", "Avaliação", "Informações", "Linguagem", "Atualizar", "Atualizar para a versão mais recente", "Clique aqui", "Clique no fundo para alterá-lo", "Manutenção do servidor", "Presente", "Usuários de VPN serão banidos", "VOCÊ ESTÁ BANIDO \nPARA ATIVIDADE MALICIOSA/USO DE VPN"}}, // 2
    {{"¡Felicidades", "Tú ganas", "Reclamar", "retiro de dinero", "1 moneda", "PayPal Email", "Las tasas de cambio pueden cambiar a veces, no use VPN", "Regala 1000 monedas gratis a tu amigo", "Cancelar", "Enviar", "Atrás", "retiro", "Ajustes", "Música", "Notificación", "Cuota", "Clasificación", "Información", "Idioma", "Actualizar", "Actualizar a la última versión", "haga clic aquí1", "Haga clic en el fondo para cambiarlo", "El mantenimiento del servidor", "regalo", "Los usuarios de VPN serán prohibidos", "ESTAS PROHIBIDO \nPARA ACTIVIDAD MALICIOSA/USO DE VPN"}}, // 3
    {{"Félicitations!", "Vous gagnez", "Réclamer", "Retrait d'argent", "1 pièce de monnaie", "PayPal E-mail", "Les taux de change peuvent changer parfois, n'utilisez pas de VPN", "Offrez 1000 pièces gratuites à votre ami", "Annuler", "Envoyer", "Arrière", "Retrait", "Réglages", "La musique", "Notification", "Partager", "Notation", "Info", "Langue", "Mettre à jour", "Mise à jour vers la dernière version", "Cliquez ici", "Cliquez dans l'arrière-plan pour le changer", "Maintenance du serveur", "cadeau", "Les utilisateurs de VPN seront bannis", "VOUS ÊTES INTERDIT \nPOUR ACTIVITÉ MALVEILLANTE/UTILISATION DU VPN"}}, // 4
    {{"Glückwünsche!!", "Du gewinnst", "Einfordern", "Geldabhebung", "1 Münzen", "PayPal email", "Wechselkurse können sich manchmal ändern, verwenden Sie kein VPN", "Schenken Sie Ihrem Freund 1000 kostenlose Münzen", "Stornieren", "Schicken", "Zurück", "Zurückziehen", "Einstellungen", "Musik", "Benachrichtigung", "Teilen", "Bewertung", "Die Info", "Sprache", "Aktualisieren", "Aktualisieren Sie auf die neueste Version", "Klick hier", "Klicken Sie in den Hintergrund, um ihn zu ändern", "Serverwartung", "Geschenk", "VPN-Benutzer werden gesperrt", "DU BIST VERBANNT \nBEI Böswilliger Aktivität/Nutzung von VPN"}}, // 5
    {{"Congratulazioni!", "Hai vinto", "Reclamare", "Ritiro di denaro", "1 moneta", "PayPal E-mail", "I tassi di cambio possono cambiare a volte, non utilizzare VPN", "Regala 1000 monete gratuite al tuo amico", "Annulla", "Spedire", "Di ritorno", "Ritiro", "Impostazioni", "Musica", "Notifica", "Condividere", "Valutazione", "Informazioni", "Lingua", "Aggiornare", "Aggiorna all'ultima versione", "Clicca qui", "Fare clic sullo sfondo per modificarlo", "Manutenzione del server", "regalo", "Gli utenti VPN saranno bannati", "SEI BANNATO\nPER ATTIVITÀ DANNOSE/UTILIZZO DI VPN"}}, // 6
    {{"Parabéns!", "Você ganha", "Reivindicar ", "Retirada de dinheiro", "1 moeda", "PayPal email", "As taxas de câmbio podem mudar às vezes, não use VPN.", "Presenteie 1000 moedas grátis para seu amigo", "Cancelar", "Mandar", "Voltar", "Retirada", "Configurações", "Música", "Notificação", "Participação", "Avaliação", "Informações", "Linguagem", "Atualizar", "Atualizar para a versão mais recente", "Clique aqui", "Clique no fundo para alterá-lo", "Manutenção do servidor", "Presente", "Usuários de VPN serão banidos", "VOCÊ ESTÁ BANIDO \nPARA ATIVIDADE MALICIOSA/USO DE VPN"}}, // 7
    {{"ยินดีด้วย!", "คุณชนะ", "รับรางวัล", "ถอนเงิน", "1 เหรียญ", "PayPal อีเมล", "อัตราแลกเปลี่ยนอาจเปลี่ยนแปลงในบางครั้ง อย่าใช้ VPN", "มอบเหรียญฟรี 1,000 เหรียญให้เพื่อนของคุณ", "ยกเลิก", "ส่ง", "กลับ", "ถอนเงิน", "การตั้งค่า", "ดนตรี", "การแจ้งเตือน", "แบ่งปัน", "เรตติ้ง", "ข้อมูล", "ภาษา", "อัปเดต", "อัปเดตเป็นรุ่นล่าสุด", "คลิกที่นี่", "คลิกในพื้นหลังเพื่อเปลี่ยน", "การบำรุงรักษาเซิร์ฟเวอร์", "ของขวัญ", "ผู้ใช้ VPN จะถูกแบน", "คุณถูกแบน\nสำหรับกิจกรรมที่เป็นอันตราย/การใช้ VPN"}}, // 8
    {{"ﺎﻨﻴﻧﺎﻬﺗ!", "ﺕﺰﻓ", "ﻚﺗﺄﻓﺎﻜﻣ ﻲﻠﻋ ﻞﺼﺣﺍ", "ﻝﺎﻤﻟﺍ ﺐﺤﺳﺍ", "1 ﺔﻠﻤﻋ", "PayPal ﻞﻴﻤﻳﺍ", "ﺔﻟﻭﺪﻟﺍ ﻰﻠﻋ ﺪﻤﺘﻌﺗ ﻑﺮﺼﻟﺍ ﺭﺎﻌﺳﺃ", "ﻚﻘﻳﺪﺼﻟ ﺔﻴﻧﺎﺠﻣ ﺔﻳﺪﻘﻧ ﺔﻌﻄﻗ 1000 ﺔﻳﺪﻫ", "ﺀﺎﻐﻟﺇ", "ﻝﺎﺳﺭﺇ", "ﻉﻮﺟﺭ", "ﺐﺤﺳﺍ", "ﺕﺍﺩﺍﺪﻋﻷﺍ", "ﺔﻘﻴﺳﻮﻤﻟﺍ", "ﺕﺍﺭﺎﻌﺷﻷﺍ", "ﺔﻛﺭﺎﺸﻤﻟﺍ", "ﻢﻴﻘﺘﻟﺍ", "ﺕﺎﻣﻮﻠﻌﻤﻟﺍ", "ﺔﻐﻠﻟﺍ", "ﺚﻳﺪﺤﺗ", "ﺭﺍﺪﺻﺍ ﺮﺧﻻ ﺙﺪﺣ", "ﺎﻨﻫ ﻂﻐﺿﺍ", "ﺔﻴﻔﻠﺨﻟﺍ ﺮﻴﻐﺘﻟ ﺎﻨﻫ ﻂﻐﺿﺍ", "ﻡﺩﺎﺨﻟﺍ ﺔﻧﺎﻴﺻ", "ﺔﻴﻧﺎﺠﻣ ﺔﻳﺪﻫ", "VPN ﻲﻣﺪﺨﺘﺴﻣ ﺮﻈﺣ ﻢﺘﻴﺳ", "ﺭﻮﻈﺤﻣ ﺖﻧﺍ\nNPV ﻡﺍﺪﺨﺘﺳﺍ / ﺚﻴﺒﺨﻟﺍ ﻁﺎﺸﻨﻠﻟ"}}, // 9
    {{"Gratulacje!", "Wygrałeś", "Odbierz nagrodę", "Wypłata pieniędzy", "1 moneta", "PayPal email", "Kursy walut mogą się czasami zmieniać, nie używaj VPN", "Podaruj 1000 darmowych monet swojemu przyjacielowi", "Anulować", "Wysłać", "Back", "Plecy", "Ustawienia", "Muzyka", "Powiadomienie", "Dzielić", "Ocena", "Informacje", "Język", "Aktualizacja", "Zaktualizuj do najnowszej wersji", "Kliknij tutaj", "Kliknij w tle, aby to zmienić", "Utrzymanie serwerów", "prezent", "Użytkownicy VPN zostaną zbanowani", "JESTEŚ ZBANOWANY\nZA ZŁOŚLIWE DZIAŁANIA/KORZYSTANIE Z VPN"}}, // 10
    {{"Chúc mừng!", "Bạn thắng", "Yêu cầu phần thưởng", "Rút tiền", "1 đồng tiền", "PayPal email", "Tỷ giá hối đoái đôi khi có thể thay đổi, Không sử dụng VPN.", "Tặng 1000 xu miễn phí cho bạn bè của bạn", "Hủy bỏ", "Gửi", "Trở lại", "Rút", "Cài đặt", "Âm nhạc", "Thông báo", "Đăng lại", "Xếp hạng", "Thông tin", "Ngôn ngữ", "Cập nhật", "Cập nhật lên bản phát hành mới nhất", "Bấm vào đây", "Nhấp vào trong nền để thay đổi nó", "Sự bảo trì máy chủ", "quà tặng", "Người dùng VPN sẽ bị cấm", "BẠN ĐÃ BỊ CẤM\nĐỐI VỚI HOẠT ĐỘNG MALICIOUS / SỬ DỤNG VPN"}}, // 11
    }};

    using Survey = core::TextTable<kLanguages, 1>;
    static constexpr Survey POT_SURVEY_GENERAL = {{
    {{"Take surveys and earn a lot of coins!"}}, // 0
    {{"Take surveys and earn a lot of coins!"}}, // 1
    {{"Faça pesquisas e ganhe muitas moedas!"}}, // 2
    {{"¡Haz encuestas y gana muchas monedas!"}}, // 3
    {{"Répondez à des sondages et gagnez beaucoup de pièces\u00A0!"}}, // 4
    {{"Nehmen Sie an Umfragen teil und verdienen Sie viele Münzen!"}}, // 5
    {{"Partecipa ai sondaggi e guadagna molte monete!"}}, // 6
    {{"Faça pesquisas e ganhe muitas moedas!"}}, // 7
    {{"ทำแบบสำรวจและรับเหรียญมากมาย!"}}, // 8
    {{"!ﺔﻴﻧﺪﻌﻤﻟﺍ ﺕﻼﻤﻌﻟﺍ ﻦﻣ ﺮﻴﺜﻜﻟﺍ ﺐﺴﻛﺍﻭ ﺕﺎﻋﻼﻄﺘﺳﻻﺍ ﺀﺍﺮﺟﺈﺑ ﻢﻗ"}}, // 9
    {{"Wypełniaj ankiety i zarabiaj dużo monet!"}}, // 10
    {{"Thực hiện các cuộc khảo sát và kiếm được rất nhiều tiền!"}}, // 11
    }};
};

} // namespace shell
