// The simulated ad SDK: its events come from the main loop one frame apart, never from show(); the
// full-screen ad and the banner are persistent elements; the player closes a windowed ad.

#include "SpineHarness.h"

#include "engine/ui/Text.h"
#include "ads/SimulatedAdSdk.h"

#include <gtest/gtest.h>

namespace {

using ads::RewardedOutcome;
using ads::SimulatedAdSdk;
using spine_test::Harness;

// Records the SDK's events as text with the frame they came in, for example "reward@5", so one
// comparison checks kind, order and timing. The subscriptions are made before the scene loads, and
// the interstitial's error callback is left null because no test here makes an interstitial fail.
struct SimulatedFixture : ::testing::Test {
    explicit SimulatedFixture(SimulatedAdSdk::Presentation presentation = SimulatedAdSdk::Presentation::Automatic)
        : sdk(h.runtime(), presentation)
    {
        sdk.initialise();
        (void)sdk.subscribeInterstitial({
            .opened = [this] { events.push_back("interstitial opened@" + frame()); },
            .closed = [this] { events.push_back("interstitial closed@" + frame()); },
            .error = nullptr,
        });
        (void)sdk.subscribeRewarded({
            .opened = [this] { events.push_back("rewarded opened@" + frame()); },
            .closed = [this] { events.push_back("rewarded closed@" + frame()); },
            .receivedReward = [this] { events.push_back("reward@" + frame()); },
            .error = [this](const platform::AdError&) { events.push_back("error@" + frame()); },
        });
        h.load("NoGame");
    }
    std::string frame() { return std::to_string(h.runtime().clock().frameCount); }
    engine::Element* persistent(std::string_view path) { return h.runtime().persistentScene().find(path); }

    // Declared before the SDK because the SDK is built from this harness's runtime; members are
    // built in this order and destroyed in reverse, so the runtime outlives the SDK.
    Harness h;
    SimulatedAdSdk sdk;
    std::vector<std::string> events;
};

// An ad shown in frame 3 puts its screen up at once but sends no event until frame 4, and ends in
// frame 5 with the reward ahead of the close. Three frames bring the count to 6, so the
// interstitial shown then opens in 7 and closes in 8.
TEST_F(SimulatedFixture, ShownAdOpensNextFrameAndEndsTheFrameAfter)
{
    h.frames(3); // frame 3
    sdk.showRewarded();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(persistent("AdSdk/Screen")->activeSelf());
    h.frames(3);
    EXPECT_EQ(events, (std::vector<std::string> {"rewarded opened@4", "reward@5", "rewarded closed@5"}));
    EXPECT_FALSE(persistent("AdSdk/Screen")->activeSelf());
    // Showing an ad does not use it up: another is ready as soon as this one has ended.
    EXPECT_TRUE(sdk.isRewardedLoaded());
    EXPECT_EQ(sdk.shownRewarded(), 1);

    events.clear();
    sdk.showInterstitial();
    h.frames(2);
    EXPECT_EQ(events, (std::vector<std::string> {"interstitial opened@7", "interstitial closed@8"}));
    EXPECT_EQ(sdk.shownInterstitials(), 1);
}

// The outcome is set before each show and settles what follows the opening. All three end with a
// close, so a listener may rely on it to release whatever it held back during the ad.
TEST_F(SimulatedFixture, RewardedOutcomeDecidesTheEnd)
{
    struct Case {
        RewardedOutcome outcome;
        std::vector<std::string> ending;
    };
    const Case cases[] = {
        {RewardedOutcome::Closed, {"rewarded closed"}},
        {RewardedOutcome::Error, {"error", "rewarded closed"}},
        {RewardedOutcome::Earned, {"reward", "rewarded closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ads::outcomeName(c.outcome));
        sdk.setRewardedOutcome(c.outcome);
        events.clear();
        sdk.showRewarded();
        h.frames(2);
        std::vector<std::string> ending;
        // Entry 0 is the opening, common to every outcome. The rest lose their frame suffix, so
        // "error@12" compares as "error" whatever frame the case runs in.
        for (std::size_t i = 1; i < events.size(); ++i)
            ending.push_back(events[i].substr(0, events[i].find('@')));
        EXPECT_EQ(ending, c.ending);
    }
}

// The interstitial is refused because it is not loaded, the second rewarded ad because the first
// is still up. A refused call is not counted, which leaves 0 and 1.
TEST_F(SimulatedFixture, NothingShowsWhenNotLoadedOrWhileAnotherAdIsUp)
{
    sdk.setInterstitialLoaded(false);
    sdk.showInterstitial();
    sdk.showRewarded();
    sdk.showRewarded();
    h.frames(3);
    EXPECT_EQ(sdk.shownInterstitials(), 0);
    EXPECT_EQ(sdk.shownRewarded(), 1);
    EXPECT_FALSE(sdk.isInterstitialLoaded());
}

// Creating the banner leaves it hidden; loading shows it and destroying hides it again, each
// within the call, with no frame run in between.
TEST_F(SimulatedFixture, BannerShowsAtTheBottomCentreOnceLoaded)
{
    auto banner = sdk.createBanner(34);
    EXPECT_FALSE(persistent("AdSdk/Banner")->activeSelf());
    sdk.loadBanner(banner);
    EXPECT_TRUE(sdk.bannerShown());
    EXPECT_TRUE(persistent("AdSdk/Banner")->activeSelf());
    EXPECT_EQ(persistent("AdSdk/Banner")->localPosition(), (engine::Vec2 {0, -590}));
    sdk.destroyBanner(banner);
    EXPECT_FALSE(persistent("AdSdk/Banner")->activeSelf());
}

// In this presentation the ad waits for a tap on its close control. The assertion in closeAd ends
// just that helper when it fails, not the calling test.
struct PlayerFixture : SimulatedFixture {
    PlayerFixture() : SimulatedFixture(SimulatedAdSdk::Presentation::Player) { }
    void closeAd() { ASSERT_TRUE(h.runtime().input().tap(*persistent("AdSdk/Screen/Close"))); }
    std::string countdown() { return persistent("AdSdk/Screen/Countdown")->get<engine::Text>()->text; }
};

// At 1.5 seconds the countdown still reads 4, so the tap comes early. The two events are the
// opening and the close, with no reward between them.
TEST_F(PlayerFixture, RewardedAdClosedBeforeItsCountdownGrantsNothing)
{
    sdk.showRewarded();
    h.seconds(1.5f);
    EXPECT_EQ(persistent("AdSdk/Screen/Title")->get<engine::Text>()->text, "Advertisement");
    EXPECT_EQ(countdown(), "Reward in 4");
    closeAd();
    h.frames(1);
    ASSERT_EQ(events.size(), 2u);
    // The first 15 characters are exactly "rewarded closed", which leaves the frame number out of
    // the comparison.
    EXPECT_EQ(events[1].substr(0, 15), "rewarded closed");
}

// Six seconds outlast the countdown, yet only the opening has been recorded: neither the reward
// nor the close is sent until the player taps. The tap then adds both, making three events.
TEST_F(PlayerFixture, RewardedAdStaysUntilClosedAndPaysAfterItsCountdown)
{
    sdk.showRewarded();
    h.seconds(6);
    EXPECT_EQ(countdown(), "Reward earned: close the ad");
    EXPECT_EQ(events.size(), 1u) << "the ad closed by itself";
    closeAd();
    h.frames(1);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].substr(0, 6), "reward");
    EXPECT_FALSE(persistent("AdSdk/Screen")->activeSelf());
}

// The whole path from the popup's button to the server, with the simulated SDK in place of the
// harness's scripted one.
TEST(SimulatedAdSdk, HeadlessRewardedAdDoublesAClaimThroughPlayYodo)
{
    Harness h;
    SimulatedAdSdk sdk(h.runtime(), SimulatedAdSdk::Presentation::Automatic);
    // Provided before the scene loads, so that the ad controller binds to this SDK when it starts.
    h.runtime().provide<platform::AdSdk>(sdk);
    h.registerDevice();
    h.http.answerAlways("getCoins.php", spine_test::coinsAnswer(1000));
    h.http.answerAlways("putCoins.php", spine_test::accepted());
    h.http.answerAlways("putAdAdv.php", spine_test::accepted());
    h.load("Wheel");
    h.frames(2);
    EXPECT_TRUE(sdk.initialised());
    EXPECT_TRUE(sdk.privacyDialogRequested());
    EXPECT_EQ(sdk.bannerPosition(), 34);
    EXPECT_TRUE(sdk.bannerShown());
    // Opened by hand, so the doubling control can be tapped without playing a turn first.
    h.find("Overlay/RewardPopup")->setActive(true);
    ASSERT_TRUE(h.tap("Overlay/RewardPopup/Card/Double"));
    EXPECT_EQ(h.manager().totalGold, 1000);
    h.frames(2); // opened, then the reward
    EXPECT_EQ(h.manager().totalGold, 1080);
    h.frames(2);
    EXPECT_EQ(h.intField("putCoins.php", "coins"), 1080);
    EXPECT_EQ(h.intField("putAdAdv.php", "ad_type"), 21);
    EXPECT_EQ(sdk.shownRewarded(), 1);
    // Needed because locals are destroyed in reverse order: the SDK, declared after the harness,
    // would otherwise go first.
    h.shutdown(); // the ad controller lets go of the SDK before the SDK goes
}

} // namespace

#include "ads/AdsDriverCommand.h"

namespace {

// A command may name any of the settings; those it leaves out keep their value, and the answer
// reports the whole state. A command with one bad value must change nothing at all.
TEST(AdsDriverCommand, SetsAnySubsetAndRefusesMistypedValuesWithoutChanges)
{
    Harness h;
    SimulatedAdSdk sdk(h.runtime(), SimulatedAdSdk::Presentation::Automatic);
    h.runtime().provide<platform::AdSdk>(sdk);
    auto answer = ads::driveAds(h.runtime(), {{"cmd", "ads"}});
    EXPECT_EQ(answer["interstitial_loaded"], true);
    EXPECT_EQ(answer["rewarded_loaded"], true);
    EXPECT_EQ(answer["rewarded_outcome"], "earned");
    EXPECT_EQ(answer["shown"]["rewarded"], 0);

    answer = ads::driveAds(h.runtime(), {{"cmd", "ads"}, {"rewarded_loaded", false}, {"rewarded_outcome", "closed"}});
    EXPECT_EQ(answer["ok"], true);
    EXPECT_EQ(answer["rewarded_loaded"], false);
    EXPECT_EQ(answer["interstitial_loaded"], true);
    EXPECT_EQ(answer["rewarded_outcome"], "closed");

    // Both commands put a valid change ahead of the bad value, an unknown outcome name or a number
    // where a boolean belongs. If values were applied as they were read, the interstitial would
    // end up unloaded.
    for (const nlohmann::json& bad : {nlohmann::json {{"interstitial_loaded", false}, {"rewarded_outcome", "maybe"}},
             nlohmann::json {{"interstitial_loaded", false}, {"rewarded_loaded", 1}}}) {
        answer = ads::driveAds(h.runtime(), bad);
        EXPECT_EQ(answer["ok"], false);
        EXPECT_TRUE(sdk.isInterstitialLoaded());
    }
    h.shutdown();
}

// The command drives the simulated SDK alone, so a runtime holding another one answers with ok set
// to false.
TEST(AdsDriverCommand, IsRefusedWithoutTheSimulatedSdk)
{
    Harness h; // provides the scripted fake
    EXPECT_EQ(ads::driveAds(h.runtime(), {{"cmd", "ads"}})["ok"], false);
}

} // namespace
