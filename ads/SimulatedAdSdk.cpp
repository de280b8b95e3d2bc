/*
 * Plays ads without a real ad network, using elements drawn by the engine. initialise builds a
 * persistent host element with a hidden banner and a hidden full-screen panel. A show call only
 * records the ad, uncovers the panel and moves the stage from Idle to Opening. The host's
 * component then calls frame, which moves on to Open and sends the opened event, and on a later
 * frame sends the end and returns to Idle. The host exists only after initialise, so an ad shown
 * before that is not stepped by the main loop.
 */
#include "ads/SimulatedAdSdk.h"

#include "engine/Element.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

namespace ads {

namespace {

constexpr float kScreenWidth = 720;
constexpr float kScreenHeight = 1280;
constexpr engine::Vec2 kBannerSize {640, 100};

// Steps the SDK once per frame from the main loop, like the SDK's own object in an engine.
class AdSdkHost final : public engine::Component {
    PILLOWICK_COMPONENT(AdSdkHost)
public:
    // Not owned. The SDK's destructor sets it back to null, because the host element can outlive
    // the SDK.
    SimulatedAdSdk* sdk = nullptr;
    void update() override
    {
        if (sdk)
            sdk->frame();
    }
};

// The text box is 720 - 80 = 640 wide and twice the font size high. The label is returned so that
// a caller can change the defaults, such as colour or weight, in the same statement.
engine::Text& addText(engine::Element& parent, std::string name, engine::Vec2 position, std::string text, float size)
{
    engine::Element& element = parent.createChild(std::move(name));
    element.setLocalPosition(position);
    element.setSize({kScreenWidth - 80, size * 2});
    auto& label = element.add<engine::Text>();
    label.text = std::move(text);
    label.fontSize = size;
    label.color = {1, 1, 1, 1};
    return label;
}

} // namespace

std::string_view outcomeName(RewardedOutcome outcome)
{
    switch (outcome) {
    case RewardedOutcome::Earned: return "earned";
    case RewardedOutcome::Closed: return "closed";
    case RewardedOutcome::Error: return "error";
    }
    // Reached only for a value outside the enum.
    return "earned";
}

bool parseOutcome(std::string_view text, RewardedOutcome& outcome)
{
    // Compares against the names from outcomeName, so the spelling is kept in one place. The
    // outcome argument is left untouched when nothing matches.
    for (RewardedOutcome candidate : {RewardedOutcome::Earned, RewardedOutcome::Closed, RewardedOutcome::Error}) {
        if (text == outcomeName(candidate)) {
            outcome = candidate;
            return true;
        }
    }
    return false;
}

SimulatedAdSdk::SimulatedAdSdk(engine::Runtime& runtime, Presentation presentation)
    : runtime_(runtime), presentation_(presentation)
{
}

SimulatedAdSdk::~SimulatedAdSdk()
{
    // The host element belongs to the persistent scene and may already be gone. If it is still
    // there, clearing its pointer stops later frames from calling into a destroyed SDK.
    if (engine::Element* host = host_.get()) {
        if (auto* component = host->get<AdSdkHost>())
            component->sdk = nullptr;
    }
}

void SimulatedAdSdk::initialise()
{
    // A second run would add a second host, and both would step the same ad.
    if (initialised_)
        return;
    initialised_ = true;
    buildScreen();
}

void SimulatedAdSdk::buildScreen()
{
    engine::Element& host = runtime_.persistentScene().root().createChild("AdSdk");
    host.setSize({kScreenWidth, kScreenHeight});
    host.add<AdSdkHost>().sdk = this;
    host_ = &host;

    engine::Element& banner = host.createChild("Banner");
    banner.setSize(kBannerSize);
    auto& bannerImage = banner.add<engine::Image>();
    bannerImage.color = {0.12f, 0.13f, 0.18f, 0.92f};
    bannerImage.shape = engine::Image::Shape::RoundedRectangle;
    bannerImage.cornerRadius = 12;
    addText(banner, "Label", {0, 0}, "Ad", 28).color = {0.85f, 0.87f, 0.95f, 1};
    // The banner stays hidden until loadBanner; createBanner only places it.
    banner.setActive(false);
    banner_element_ = &banner;

    engine::Element& screen = host.createChild("Screen");
    screen.setSize({kScreenWidth, kScreenHeight});
    auto& backdrop = screen.add<engine::Image>();
    backdrop.color = {0.04f, 0.04f, 0.07f, 0.96f};
    addText(screen, "Title", {0, 260}, "Advertisement", 56).bold = true;
    countdown_ = &addText(screen, "Countdown", {0, 40}, "", 36);
    engine::Element& close = screen.createChild("Close");
    // Positions count from the centre with y upwards, so this is (720 / 2 - 80, 1280 / 2 - 90) =
    // (280, 550), near the top right corner.
    close.setLocalPosition({kScreenWidth / 2 - 80, kScreenHeight / 2 - 90});
    close.setSize({110, 110});
    auto& closeImage = close.add<engine::Image>();
    closeImage.shape = engine::Image::Shape::Ellipse;
    closeImage.color = {1, 1, 1, 0.18f};
    close.add<engine::Button>().clickListeners.push_back([this] { closeClicked(); });
    addText(close, "X", {0, 0}, "X", 48).bold = true;
    screen.setActive(false);
    screen_ = &screen;
}

void SimulatedAdSdk::showScreen(bool visible)
{
    if (engine::Element* screen = screen_.get())
        screen->setActive(visible);
}

platform::BannerViewId SimulatedAdSdk::createBanner(int positionFlags)
{
    // Ids count up from 1, so 0 can mean no banner and the id of a replaced banner no longer
    // matches.
    banner_ = nextBanner_++;
    bannerLoaded_ = false;
    bannerPosition_ = positionFlags;
    if (engine::Element* banner = banner_element_.get()) {
        // Without the centre flag x is -(720 - 640) / 2 = -40, which puts the banner at the left
        // edge. With the bottom flag y is -(1280 - 100) / 2 = -590, which puts it at the bottom
        // edge.
        float x = (positionFlags & platform::kBannerHorizontalCentre) ? 0 : -(kScreenWidth - kBannerSize.x) / 2;
        float y = (positionFlags & platform::kBannerBottom) ? -(kScreenHeight - kBannerSize.y) / 2 : (kScreenHeight - kBannerSize.y) / 2;
        banner->setLocalPosition({x, y});
        banner->setActive(false);
    }
    return banner_;
}

void SimulatedAdSdk::loadBanner(platform::BannerViewId banner)
{
    // A stale id is ignored, so a late call for an old banner cannot uncover the current one.
    if (banner == 0 || banner != banner_)
        return;
    bannerLoaded_ = true;
    if (engine::Element* element = banner_element_.get())
        element->setActive(true);
}

void SimulatedAdSdk::destroyBanner(platform::BannerViewId banner)
{
    if (banner == 0 || banner != banner_)
        return;
    banner_ = 0;
    bannerLoaded_ = false;
    if (engine::Element* element = banner_element_.get())
        element->setActive(false);
}

bool SimulatedAdSdk::bannerShown() const { return banner_ != 0 && bannerLoaded_; }

void SimulatedAdSdk::showInterstitial()
{
    if (interstitialLoaded_)
        show(Kind::Interstitial);
}

void SimulatedAdSdk::showRewarded()
{
    if (rewardedLoaded_)
        show(Kind::Rewarded);
}

void SimulatedAdSdk::show(Kind kind)
{
    if (stage_ != Stage::Idle)
        return; // one ad at a time
    kind_ = kind;
    // Counted once the ad is accepted: calls turned away above do not raise the totals, while an
    // ad that fails later still does.
    if (kind == Kind::Interstitial)
        ++shownInterstitials_;
    else
        ++shownRewarded_;
    stage_ = Stage::Opening;
    stageFrame_ = runtime_.clock().frameCount;
    // Clears the click that ended the previous ad, which would otherwise close this one as soon as
    // it opened.
    playerClosed_ = false;
    if (countdown_)
        countdown_->text = "";
    showScreen(true);
}

// Only notes the click. frame acts on it in a later step, so the end event still comes from the
// main loop, and a click during Opening is not lost.
void SimulatedAdSdk::closeClicked() { playerClosed_ = true; }

void SimulatedAdSdk::frame()
{
    if (stage_ == Stage::Idle)
        return;
    std::uint64_t now = runtime_.clock().frameCount;
    if (now <= stageFrame_)
        return; // at most one step a frame, and never in the frame of show()
    if (stage_ == Stage::Opening) {
        stage_ = Stage::Open;
        // The new stage counts from this frame, so the end comes in the next one at the earliest:
        // shown in frame 10, opened in 11, ended in 12.
        stageFrame_ = now;
        openedAt_ = runtime_.clock().time;
        refreshCountdown();
        deliverOpened();
        return;
    }
    bool rewarded = kind_ == Kind::Rewarded;
    // The outcome is read while the ad is open and not when it is shown, so a change made in
    // between still counts. Interstitials ignore it.
    bool failed = rewarded && rewardedOutcome_ == RewardedOutcome::Error;
    // A failed ad ends by itself even in player presentation, without waiting for the close
    // control.
    if (presentation_ == Presentation::Automatic || failed) {
        deliverEnd(rewarded && rewardedOutcome_ == RewardedOutcome::Earned, failed);
        return;
    }
    refreshCountdown();
    if (playerClosed_) {
        // Here the reward depends on the time the ad was open: with a countdown of 5 seconds,
        // closing after 4.9 earns nothing and closing after 5.0 earns the reward.
        bool countedDown = runtime_.clock().time - openedAt_ >= kRewardCountdownSeconds;
        deliverEnd(rewarded && countedDown, false);
    }
}

void SimulatedAdSdk::refreshCountdown()
{
    engine::Text* text = countdown_.get();
    if (!text)
        return;
    if (kind_ == Kind::Interstitial) {
        text->text = "Close the ad to go on";
        return;
    }
    // The time left is rounded up for display, so 4.2 seconds reads as 5 and the countdown never
    // shows 0.
    double left = kRewardCountdownSeconds - (runtime_.clock().time - openedAt_);
    if (left > 0)
        text->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(left)));
    else
        text->text = "Reward earned: close the ad";
}

void SimulatedAdSdk::deliverOpened()
{
    if (kind_ == Kind::Interstitial)
        subscribers_.interstitialOpened();
    else
        subscribers_.rewardedOpened();
}

void SimulatedAdSdk::deliverEnd(bool earned, bool failed)
{
    // The stage is reset and the panel hidden before the handlers run, so a handler can show the
    // next ad straight away without being turned away as busy.
    stage_ = Stage::Idle;
    showScreen(false);
    if (kind_ == Kind::Interstitial) {
        subscribers_.interstitialEnded(nullptr);
        return;
    }
    // The error is a local, so the pointer passed on is valid only for the length of this call.
    platform::AdError error {"the ad could not be played"};
    subscribers_.rewardedEnded(earned, failed ? &error : nullptr);
}

} // namespace ads
