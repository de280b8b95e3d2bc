#pragma once
// A scripted AdSdk for tests: loaded flags set by the test, calls recorded, and the events of a shown
// ad held until the test delivers them (finishShown), so a test decides exactly when they arrive.

#include "platform/ads/AdSdk.h"
#include "platform/ads/AdSubscribers.h"

#include <map>
#include <string>
#include <vector>

namespace platform {

class FakeAdSdk final : public AdSdk {
public:
    enum class Shown { None, Interstitial, Rewarded };

    bool interstitialLoaded = true;
    bool rewardedLoaded = true;

    // Sends the events of the ad on screen: opened, then for a rewarded ad the reward when `earned`
    // (or the error when `error` is non-empty), then closed. False when no ad is on screen.
    bool finishShown(bool earned = true, std::string error = {});
    [[nodiscard]] Shown onScreen() const { return onScreen_; }

    [[nodiscard]] int initialiseCount() const { return initialiseCount_; }
    [[nodiscard]] bool privacyDialog() const { return configuration_.userPrivacyDialog; }
    [[nodiscard]] const std::vector<int>& bannerPositions() const { return bannerPositions_; }
    [[nodiscard]] int liveBanners() const { return static_cast<int>(liveBanners_.size()); }
    [[nodiscard]] int loadedBanners() const { return loadedBanners_; }
    [[nodiscard]] int shownInterstitials() const { return shownInterstitials_; }
    [[nodiscard]] int shownRewarded() const { return shownRewarded_; }
    [[nodiscard]] std::size_t interstitialSubscribers() const { return subscribers_.interstitialCount(); }
    [[nodiscard]] std::size_t rewardedSubscribers() const { return subscribers_.rewardedCount(); }

    void setConfiguration(const AdConfiguration& configuration) override { configuration_ = configuration; }
    void initialise() override { ++initialiseCount_; }
    [[nodiscard]] BannerViewId createBanner(int positionFlags) override;
    void loadBanner(BannerViewId) override { ++loadedBanners_; }
    void destroyBanner(BannerViewId banner) override { liveBanners_.erase(banner); }
    [[nodiscard]] bool isInterstitialLoaded() const override { return interstitialLoaded; }
    void showInterstitial() override;
    [[nodiscard]] bool isRewardedLoaded() const override { return rewardedLoaded; }
    void showRewarded() override;
    [[nodiscard]] AdSubscriptionId subscribeInterstitial(InterstitialEvents events) override { return subscribers_.add(std::move(events)); }
    [[nodiscard]] AdSubscriptionId subscribeRewarded(RewardedEvents events) override { return subscribers_.add(std::move(events)); }
    void unsubscribe(AdSubscriptionId subscription) override { subscribers_.remove(subscription); }

private:
    AdConfiguration configuration_;
    int initialiseCount_ = 0;
    std::vector<int> bannerPositions_;
    std::map<BannerViewId, bool> liveBanners_;
    BannerViewId nextBanner_ = 1;
    int loadedBanners_ = 0;
    int shownInterstitials_ = 0;
    int shownRewarded_ = 0;
    Shown onScreen_ = Shown::None;
    AdSubscribers subscribers_;
};

} // namespace platform
