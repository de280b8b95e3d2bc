/*
 * Stands in for an ad SDK by keeping track of the one ad on screen. The show calls send no events;
 * finishShown() sends them all at once through the subscriber list. A show call while an ad is up
 * is ignored and not counted.
 */
#include "platform/ads/FakeAdSdk.h"

namespace platform {

BannerViewId FakeAdSdk::createBanner(int positionFlags)
{
    BannerViewId id = nextBanner_++;
    bannerPositions_.push_back(positionFlags);
    liveBanners_[id] = true;
    return id;
}

void FakeAdSdk::showInterstitial()
{
    if (onScreen_ != Shown::None)
        return;
    ++shownInterstitials_;
    onScreen_ = Shown::Interstitial;
}

void FakeAdSdk::showRewarded()
{
    if (onScreen_ != Shown::None)
        return;
    ++shownRewarded_;
    onScreen_ = Shown::Rewarded;
}

bool FakeAdSdk::finishShown(bool earned, std::string error)
{
    Shown shown = onScreen_;
    if (shown == Shown::None)
        return false;
    // Cleared before the handlers run, so one of them can show the next ad from its closed event.
    onScreen_ = Shown::None;
    AdError failure {std::move(error)};
    const AdError* failed = failure.message.empty() ? nullptr : &failure;
    if (shown == Shown::Interstitial) {
        subscribers_.interstitialOpened();
        subscribers_.interstitialEnded(failed);
    } else {
        subscribers_.rewardedOpened();
        subscribers_.rewardedEnded(earned, failed);
    }
    return true;
}

} // namespace platform
