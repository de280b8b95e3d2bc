#pragma once
// The review prompt. When first enabled it checks whether it applies: the review reward still open
// ("review" 0), at most one low rating so far ("review_low" <= 1) and the server allowing the prompt
// ("review_open" 1). If not, it removes its element at once, without a request. If so, it asks the
// server for the threshold (getCountryReview.php, stored under "review_country") and shows its rating
// panel when the stored balance is worth strictly more dollars than that.
//
// Five stars: after 1 s the store's review flow runs (request a ticket, launch it); a launch that
// ends without error earns the coins worth one dollar at the stored rate (putReview.php, then the
// Manager's credit and "review" 1). An error in either store step pays nothing. Four stars or fewer
// count one more low rating; the second closes the prompt for good on this device.
//
// The one-dollar amount is 1 / rate in 32-bit floating point, truncated. With a rate of 0 or below,
// or one whose inverse passes the 32-bit range, there is no such amount: the panel is not offered
// and nothing is paid. The putReview exchange runs on the RewardCarrier, so a scene left while it is
// in flight still credits the coins, in the next scene.

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Ref.h"
#include "platform/review/StoreReview.h"

#include <cstdint>
#include <optional>

namespace retention {

class InGameReview final : public engine::Component {
    PILLOWICK_COMPONENT(InGameReview)
public:
    platform::StoreReview* _reviewManager = nullptr;        // the store's review client, from five stars on
    std::optional<platform::ReviewTicket> _playReviewInfo; // held between the two store steps
    engine::Ref<engine::Element> ReviewPanel;
    float review_start = 0; // dollars, from the server

    void checkReview();
    [[nodiscard]] engine::Routine getCountryReview();
    void fiveStars();
    void fourStarsAndBelow();
    [[nodiscard]] engine::Routine review();
    // The claim's exchange. It is started on the RewardCarrier and may outlive this component.
    [[nodiscard]] engine::Routine PutReview(std::int32_t coins);
    [[nodiscard]] float getRealMoneyFromGold(std::int32_t totalGold) const;
    // None when the stored rate has no one-dollar amount in 32 bits (see above).
    [[nodiscard]] std::optional<std::int32_t> getCoinsEqualOneDollar() const;

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void onEnable() override;

    static constexpr float kStoreFlowDelaySeconds = 1;

private:
    void hidePanel();
    bool checked_ = false;
};

} // namespace retention
