#pragma once
// The scene's hourly-reward component (DailyReward, in retention/) takes the date-time of the last
// hourly reward from every accepted balance fetch. The Manager finds it with
// scene().findComponent<core::LastRewardListener>() and skips the hand-off where the scene has none.

#include <string_view>

namespace core {

class LastRewardListener {
public:
    virtual ~LastRewardListener() = default;
    // `rewardOld` is the answer's "reward_old" text. False when a non-empty text is not a date-time the
    // platform can parse: the fetch then counts as a bad answer and stops there.
    [[nodiscard]] virtual bool receiveLastReward(std::string_view rewardOld) = 0;
};

} // namespace core
