#pragma once
// The scene's hourly-reward component (DailyReward, in retention/) takes the date-time of the last
// hourly reward from every accepted balance fetch. The Manager finds it with
// scene().findComponent<core::LastRewardListener>() and skips the hand-off where the scene has none.

#include <string_view>

namespace core {

class LastRewardListener {
public:
    virtual ~LastRewardListener() = default;
    // `rewardOld` is the answer's "reward_old" text. False when it is not a date-time the platform can
    // parse: the listener then keeps the date it had, the Manager logs it and applies the rest.
    [[nodiscard]] virtual bool receiveLastReward(std::string_view rewardOld) = 0;
};

} // namespace core
