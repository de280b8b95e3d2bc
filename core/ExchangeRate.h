#pragma once
// The remote-settings poller of a game scene. It polls getExRateAdv.php one second after it starts and
// then every 60 seconds, stores what the server steers (the exchange rate, the balance from which
// interstitials start, the review switch, the sibling-game switches), shows the rate in its two
// labels, and raises the update and maintenance dialogs. Nothing hides those dialogs again: they
// sit last in the overlay and cover the game for the rest of the scene.
//
// A rate the server sends above 0.9 is scaled down by 1e-10 (the server may send it times 10^10); a
// negative or non-finite rate is a bad answer, as is any value that does not convert: the handling
// stops there and keeps what the earlier steps stored.

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

class ExchangeRate final : public engine::Component {
    PILLOWICK_COMPONENT(ExchangeRate)
public:
    engine::Ref<engine::Element> serverDialogGo;
    engine::Ref<engine::Element> updateDialogGo;
    engine::Ref<engine::Image> imageExRate; // no operation drives it
    std::string spriteExRateUp;
    std::string spriteExRateDown;
    engine::Ref<engine::Text> textExRateInIcon;
    engine::Ref<engine::Text> textExRateInRedeem;
    float exRateOld = 0;
    float exRateNew = 0;
    std::int32_t is_update = 0;
    std::int32_t latest_version_code = 200;
    std::int32_t server_maintenance = 0;
    std::int32_t ads_coin_start = 0;
    std::int32_t review_open = 0;

    // The three characters shown for a rate: positions 6 to 8 of the rate written with seven
    // decimals (0.0000123 gives "123", 0.000005 gives "050", 0 gives "000").
    [[nodiscard]] static std::string rateText(float rate);
    // The version code at the end of a version name ("1.0.12" gives 12); none when its last two
    // characters are not digits.
    [[nodiscard]] static std::optional<std::int32_t> versionCode(std::string_view versionName);

    void startCoutGetSetting();
    [[nodiscard]] engine::Routine getExRate();
    void initElemnts();
    void checkUpdateRequired();

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void start() override;

private:
    bool warnedVersion_ = false;
};

} // namespace core
