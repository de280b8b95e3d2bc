#pragma once
// The ad-mediation SDK as the game sees it: a build configuration with the privacy-dialog switch,
// initialisation, one banner view, and interstitial and rewarded ads with is-loaded queries, show
// calls and events. The SDK keeps ads loaded by itself; the game never asks it to load one. Events are
// delivered on the game's main loop, never from inside show().

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

struct AdConfiguration {
    bool userPrivacyDialog = false;
};

struct AdError {
    std::string message;
};

using BannerViewId = std::uint64_t;      // 0: none
using AdSubscriptionId = std::uint64_t;  // 0: none

// Banner position flags; bottom centre is kBannerBottom | kBannerHorizontalCentre = 34.
inline constexpr int kBannerBottom = 32;
inline constexpr int kBannerHorizontalCentre = 2;

struct InterstitialEvents {
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(const AdError&)> error;
};

struct RewardedEvents {
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void()> receivedReward;
    std::function<void(const AdError&)> error;
};

class AdSdk {
public:
    virtual ~AdSdk() = default;

    [[nodiscard]] virtual AdConfiguration createConfiguration() const { return {}; }
    virtual void setConfiguration(const AdConfiguration& configuration) = 0;
    virtual void initialise() = 0;

    // A banner of the standard size at `positionFlags`; it shows once loaded and then stays.
    [[nodiscard]] virtual BannerViewId createBanner(int positionFlags) = 0;
    virtual void loadBanner(BannerViewId banner) = 0;
    virtual void destroyBanner(BannerViewId banner) = 0;

    [[nodiscard]] virtual bool isInterstitialLoaded() const = 0;
    virtual void showInterstitial() = 0;
    [[nodiscard]] virtual bool isRewardedLoaded() const = 0;
    virtual void showRewarded() = 0;

    [[nodiscard]] virtual AdSubscriptionId subscribeInterstitial(InterstitialEvents events) = 0;
    [[nodiscard]] virtual AdSubscriptionId subscribeRewarded(RewardedEvents events) = 0;
    virtual void unsubscribe(AdSubscriptionId subscription) = 0;
};

} // namespace platform
