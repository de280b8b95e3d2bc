#pragma once
// The hourly reward of a game scene: a claim control with a progress overlay (a ring that fills as
// the hour passes). It never reads the device clock: once a minute (first after 1 s) it asks the
// server for its time and compares it with the date of the last claim, which the server also sends
// (the Manager hands it over from every accepted balance fetch, see core::LastRewardListener).
//
//   - elapsed minutes (whole, truncated toward zero) 60 or more: the overlay is empty, "reward_fill"
//     1.0, the control on; 0 to 59: "reward_fill" minutes / 60, overlay 1 - that, control off; a
//     server time before the reward date by a minute or more changes nothing;
//   - a tap turns the control off and sends the claim (putOldReward.php); only an accepted claim pays:
//     50 coins through the Manager's credit, the reminder an hour ahead (NotificationManager), the win
//     sound, the free turn ("free_spins" 1), and the progress starts again from the new reward date.
//
// The claim's exchange runs on the RewardCarrier, so a scene left while it is in flight still pays:
// the coins then go to the next scene's DailyReward (or its Manager). "reward_fill" is the only state
// that outlives a scene; it shows the last known progress at once when a scene opens.

#include "core/LastRewardListener.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "platform/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>

namespace retention {

class DailyReward final : public engine::Component, public core::LastRewardListener {
    PILLOWICK_COMPONENT(DailyReward)
public:
    engine::Ref<engine::Button> timerButton;
    engine::Ref<engine::Image> _progress;
    std::optional<platform::SysSeconds> currentDatetime; // the last server time read; unset before the first
    std::int32_t remaining_minutes = 0; // elapsed minutes since the reward date, despite the name
    std::string old_reward_date = "2023-12-12 12:12:12";

    void startCoroGetCurrentTime();
    [[nodiscard]] engine::Routine getCurrentTime();
    void checkProgress();
    void setProgressWhereWeLeftOff();
    void enableButton();
    void disableButton();
    void rewardClicked();
    // The claim's exchange. It is started on the RewardCarrier and may outlive this component.
    [[nodiscard]] engine::Routine putOldReward();
    void claimReward(std::int32_t x);

    // An accepted claim with the server's date of it: becomes the reward date, then pays.
    void claimAccepted(std::string rewardOld);

    bool receiveLastReward(std::string_view rewardOld) override;

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void start() override;

    static constexpr float kFirstCheckSeconds = 1;
    static constexpr float kCheckIntervalSeconds = 60;

private:
    const std::int32_t RewardToEarn = 50;
};

} // namespace retention
