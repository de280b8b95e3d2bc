#pragma once
// A stand-in for an ad-mediation SDK that runs inside the game: it keeps an interstitial and a rewarded
// ad "loaded" (as flags the driver or a test may change), shows an ad as a full-screen element on a
// persistent element of its own (a dark panel titled "Advertisement" with a countdown text and a close
// control), and sends the ad's events from the main loop, one step per frame, never from show().
//
// With automatic presentation (headless) a shown ad sends opened on the next frame and its outcome and
// closed on the frame after; a rewarded ad ends as `rewardedOutcome` says. With player presentation
// (the window) the player closes the ad; a rewarded ad grants its reward once its countdown is over.
// Either way the shown ad is replaced at once: the loaded flags stay as they were set.
// It draws with the engine, so it lives here above it; the SDK interface it implements, its
// subscriber list and the scripted fake stay in platform/ads/.

#include "engine/Ref.h"
#include "platform/ads/AdSdk.h"
#include "platform/ads/AdSubscribers.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Runtime;
class Element;
class Text;
}

namespace ads {

enum class RewardedOutcome { Earned, Closed, Error };
[[nodiscard]] std::string_view outcomeName(RewardedOutcome outcome); // "earned", "closed", "error"
// "earned" / "closed" / "error"; false for any other text.
[[nodiscard]] bool parseOutcome(std::string_view text, RewardedOutcome& outcome);

class SimulatedAdSdk final : public platform::AdSdk {
public:
    enum class Presentation { Automatic, Player };

    SimulatedAdSdk(engine::Runtime& runtime, Presentation presentation);
    ~SimulatedAdSdk() override;

    // The driver's `ads` command and tests.
    void setInterstitialLoaded(bool loaded) { interstitialLoaded_ = loaded; }
    void setRewardedLoaded(bool loaded) { rewardedLoaded_ = loaded; }
    void setRewardedOutcome(RewardedOutcome outcome) { rewardedOutcome_ = outcome; }
    [[nodiscard]] RewardedOutcome rewardedOutcome() const { return rewardedOutcome_; }
    [[nodiscard]] int shownInterstitials() const { return shownInterstitials_; }
    [[nodiscard]] int shownRewarded() const { return shownRewarded_; }
    [[nodiscard]] bool initialised() const { return initialised_; }
    [[nodiscard]] bool privacyDialogRequested() const { return configuration_.userPrivacyDialog; }
    [[nodiscard]] bool showing() const { return stage_ != Stage::Idle; }
    [[nodiscard]] int bannerPosition() const { return bannerPosition_; }
    [[nodiscard]] bool bannerShown() const;

    // One step of the ad on screen; called once per frame by the SDK's own element.
    void frame();
    // The close control of the full-screen ad (player presentation).
    void closeClicked();

    void setConfiguration(const platform::AdConfiguration& configuration) override { configuration_ = configuration; }
    void initialise() override;
    [[nodiscard]] platform::BannerViewId createBanner(int positionFlags) override;
    void loadBanner(platform::BannerViewId banner) override;
    void destroyBanner(platform::BannerViewId banner) override;
    [[nodiscard]] bool isInterstitialLoaded() const override { return interstitialLoaded_; }
    void showInterstitial() override;
    [[nodiscard]] bool isRewardedLoaded() const override { return rewardedLoaded_; }
    void showRewarded() override;
    [[nodiscard]] platform::AdSubscriptionId subscribeInterstitial(platform::InterstitialEvents events) override
    {
        return subscribers_.add(std::move(events));
    }
    [[nodiscard]] platform::AdSubscriptionId subscribeRewarded(platform::RewardedEvents events) override
    {
        return subscribers_.add(std::move(events));
    }
    void unsubscribe(platform::AdSubscriptionId subscription) override { subscribers_.remove(subscription); }

    static constexpr float kRewardCountdownSeconds = 5.0f;

private:
    enum class Kind { Interstitial, Rewarded };
    enum class Stage { Idle, Opening, Open, Ending };
    void show(Kind kind);
    void buildScreen();
    void showScreen(bool visible);
    void refreshCountdown();
    void deliverOpened();
    void deliverEnd(bool earned, bool failed);

    engine::Runtime& runtime_;
    Presentation presentation_;
    platform::AdConfiguration configuration_;
    bool initialised_ = false;
    bool interstitialLoaded_ = true;
    bool rewardedLoaded_ = true;
    RewardedOutcome rewardedOutcome_ = RewardedOutcome::Earned;
    int shownInterstitials_ = 0;
    int shownRewarded_ = 0;

    Stage stage_ = Stage::Idle;
    Kind kind_ = Kind::Interstitial;
    std::uint64_t stageFrame_ = 0; // frame count when the stage began
    double openedAt_ = 0;          // game time the ad opened (countdown)
    bool playerClosed_ = false;

    platform::BannerViewId nextBanner_ = 1;
    platform::BannerViewId banner_ = 0;
    bool bannerLoaded_ = false;
    int bannerPosition_ = 0;

    platform::AdSubscribers subscribers_;

    engine::Ref<engine::Element> host_;
    engine::Ref<engine::Element> banner_element_;
    engine::Ref<engine::Element> screen_;
    engine::Ref<engine::Text> countdown_;
};

} // namespace ads
