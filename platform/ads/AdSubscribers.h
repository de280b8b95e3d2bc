#pragma once
// The event handlers subscribed to an ad SDK, and the events of one shown ad sent to them. Handlers
// are copied before each delivery, so one may unsubscribe while the events go out.

#include "platform/ads/AdSdk.h"

#include <map>

namespace platform {

class AdSubscribers {
public:
    [[nodiscard]] AdSubscriptionId add(InterstitialEvents events);
    [[nodiscard]] AdSubscriptionId add(RewardedEvents events);
    void remove(AdSubscriptionId subscription);
    [[nodiscard]] std::size_t interstitialCount() const { return interstitial_.size(); }
    [[nodiscard]] std::size_t rewardedCount() const { return rewarded_.size(); }

    void interstitialOpened();
    // The interstitial's end: the error (when `error` is set), then closed.
    void interstitialEnded(const AdError* error);
    void rewardedOpened();
    // The rewarded ad's end: the error (when `error` is set) or the reward (when `earned`), then closed.
    void rewardedEnded(bool earned, const AdError* error);

private:
    AdSubscriptionId next_ = 1;
    std::map<AdSubscriptionId, InterstitialEvents> interstitial_;
    std::map<AdSubscriptionId, RewardedEvents> rewarded_;
};

} // namespace platform
