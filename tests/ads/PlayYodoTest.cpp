// The ad controller over a scripted SDK: start-up once per run, the interstitial gate in front of a
// turn, the rewarded ad that doubles a claim, and the ad type the reports carry.

#include "SpineHarness.h"

#include "ads/PlayYodo.h"
#include "ads/myYodo.h"
#include "core/Pref.h"

#include <gtest/gtest.h>

namespace {

using spine_test::coinsAnswer;
using spine_test::Harness;

// A registered device whose server holds `balance`, in `scene`, its first answers in.
void enter(Harness& h, const std::string& scene, int balance = 1000)
{
    // The answers are scripted before the scene loads, so requests sent while it starts already
    // find them; the two frames then let those answers arrive.
    h.registerDevice();
    h.http.answerAlways("getCoins.php", coinsAnswer(balance));
    h.http.answerAlways("putCoins.php", spine_test::accepted());
    h.http.answerAlways("putAdAdv.php", spine_test::accepted());
    h.load(scene);
    h.frames(2);
}

// A press of a play control: the scenes bind it to myYodo.playInterstitial.
void pressPlay(Harness& h) { h.runtime().find<ads::myYodo>()->playInterstitial(); }

// Turns the wheel has begun so far, which is how the tests tell a started turn from a press that
// was dropped.
int starts() { return spine_test::WheelController::ins()->starts; }

// The members hide the free functions of the same name, so the leading :: is needed to reach
// those; the free versions serve the plain tests that build a harness of their own.
struct AdsFixture : ::testing::Test {
    void enter(const std::string& scene, int balance = 1000) { ::enter(h, scene, balance); }
    ads::PlayYodo& playYodo() { return *h.runtime().find<ads::PlayYodo>(); }
    void pressPlay() { ::pressPlay(h); }
    int reportedAdType(std::size_t index = 0) { return h.intField("putAdAdv.php", "ad_type", index); }

    Harness h;
};

// The controller sits in the persistent scene, so loading a second scene must neither initialise
// the SDK again nor add a second subscription, which would pay each ad twice. What does change is
// its references: after the move to Slots it holds the new manager and the slot machine, and its
// wheel reference is null.
TEST_F(AdsFixture, StartsUpOnceAndRebindsToEveryScene)
{
    enter("Wheel");
    EXPECT_EQ(h.ads.initialiseCount(), 1);
    EXPECT_TRUE(h.ads.privacyDialog());
    EXPECT_EQ(h.ads.bannerPositions(), std::vector<int> {34});
    EXPECT_EQ(h.ads.loadedBanners(), 1);
    EXPECT_EQ(h.ads.interstitialSubscribers(), 1u);
    EXPECT_EQ(h.ads.rewardedSubscribers(), 1u);

    h.load("Slots");
    h.frames(1);
    EXPECT_EQ(h.runtime().persistentScene().findComponents<ads::PlayYodo>().size(), 1u);
    EXPECT_EQ(h.ads.initialiseCount(), 1);
    EXPECT_EQ(h.ads.interstitialSubscribers(), 1u);
    EXPECT_EQ(playYodo().manager.get(), &h.manager());
    EXPECT_EQ(playYodo().manager->WHICH_GAME, 2);
    EXPECT_NE(playYodo().controllerSlotMachine.get(), nullptr);
    EXPECT_EQ(playYodo().controllerTurnWheel.get(), nullptr);
}

// The two thresholds lie on either side of the balance of 1000. In both cases the press spends the
// stored free turn, 1 down to 0, and starts the wheel with no ad, yet the ad type becomes 11 as it
// does after an interstitial.
TEST(PlayYodo, FreeTurnSkipsOneInterstitialWhateverTheBalance)
{
    for (int threshold : {100, 5000}) {
        SCOPED_TRACE(threshold);
        Harness h;
        h.prefs.setInt(core::Pref::PREF_ADS_COIN_START.key, threshold);
        h.prefs.setInt(core::Pref::PREF_FREE_SPINS.key, 1);
        enter(h, "Wheel");
        pressPlay(h);
        EXPECT_EQ(starts(), 1);
        EXPECT_EQ(h.prefs.getInt(core::Pref::PREF_FREE_SPINS.key, -1), 0);
        EXPECT_EQ(h.ads.shownInterstitials(), 0);
        EXPECT_EQ(h.runtime().find<ads::PlayYodo>()->ad_type, 11);
    }
}

// With 1000 coins against a threshold of 100 the gate asks for an ad. The free turn makes the
// first start; the second press only shows the ad, and the count moves from 1 to 2 when that ad
// closes.
TEST_F(AdsFixture, AboveTheThresholdTheTurnStartsWhenTheInterstitialCloses)
{
    h.prefs.setInt(core::Pref::PREF_ADS_COIN_START.key, 100);
    h.prefs.setInt(core::Pref::PREF_FREE_SPINS.key, 1);
    enter("Wheel");
    pressPlay(); // the free turn
    pressPlay();
    EXPECT_EQ(h.ads.shownInterstitials(), 1);
    EXPECT_EQ(starts(), 1);
    ASSERT_TRUE(h.ads.finishShown());
    EXPECT_EQ(starts(), 2);
    EXPECT_EQ(playYodo().ad_type, 11);
}

TEST_F(AdsFixture, PressesWhileAnAdIsUpAskForNoSecondAd)
{
    // One press is one turn and one reward: presses while the ad is on its way or on screen are
    // dropped, and the next press after it closed asks again.
    h.prefs.setInt(core::Pref::PREF_ADS_COIN_START.key, 100);
    enter("Wheel");
    pressPlay();
    pressPlay();
    EXPECT_EQ(h.ads.shownInterstitials(), 1);
    ASSERT_TRUE(h.ads.finishShown());
    EXPECT_EQ(starts(), 1);
    pressPlay();
    EXPECT_EQ(h.ads.shownInterstitials(), 2);
    ASSERT_TRUE(h.ads.finishShown());
    EXPECT_EQ(starts(), 2);

    // The same rule for rewarded ads: the second call finds one already up and is dropped.
    playYodo().playVideo();
    playYodo().playVideo();
    EXPECT_EQ(h.ads.shownRewarded(), 1);
    ASSERT_TRUE(h.ads.finishShown(true));
    // 1000 plus a single claim of 80; a reward paid twice would give 1160.
    EXPECT_EQ(h.manager().totalGold, 1080);
    playYodo().playVideo();
    EXPECT_EQ(h.ads.shownRewarded(), 2);
}

// The balance of 1000 is under 5000, so each of the three presses starts a turn directly.
TEST_F(AdsFixture, BelowTheThresholdEveryPressStartsWithoutAnAd)
{
    h.prefs.setInt(core::Pref::PREF_ADS_COIN_START.key, 5000);
    enter("Wheel");
    for (int press = 0; press < 3; ++press)
        pressPlay();
    EXPECT_EQ(starts(), 3);
    EXPECT_EQ(h.ads.shownInterstitials(), 0);
}

// No threshold is stored here, and the gate then turns at zero with zero itself included: a
// balance of 0 needs an ad, while -1 does not.
TEST_F(AdsFixture, UnfetchedThresholdNeedsAnAdFromABalanceOfZero)
{
    enter("Wheel", 0);
    pressPlay();
    EXPECT_EQ(h.ads.shownInterstitials(), 1);
    EXPECT_EQ(starts(), 0);
    h.ads.finishShown();
    h.manager().totalGold = -1;
    pressPlay();
    // One start came from closing the first ad and one from the press at -1, which showed no
    // further ad.
    EXPECT_EQ(starts(), 2);
    EXPECT_EQ(h.ads.shownInterstitials(), 1);
}

// With 1000 coins and no stored threshold an ad is required. When none is loaded the press is
// dropped rather than let through, so the coins stay at 1000 and the ad type keeps its initial 0.
TEST_F(AdsFixture, NoInterstitialLoadedMeansNoTurnAndNoCharge)
{
    h.ads.interstitialLoaded = false;
    enter("Wheel");
    for (int press = 0; press < 3; ++press)
        pressPlay();
    EXPECT_EQ(starts(), 0);
    EXPECT_EQ(h.ads.shownInterstitials(), 0);
    EXPECT_EQ(h.manager().totalGold, 1000);
    EXPECT_EQ(playYodo().ad_type, 0);
}

// Showing the ad pays nothing yet; the gold moves from 1000 to 1080 only once the ad finishes as
// earned. The type is 20 plus the wheel's number 1, hence 21.
TEST_F(AdsFixture, EarnedRewardedAdDoublesTheClaimAndReports20PlusTheGame)
{
    enter("Wheel");
    playYodo().playVideo();
    EXPECT_EQ(h.ads.shownRewarded(), 1);
    EXPECT_EQ(h.manager().totalGold, 1000);
    ASSERT_TRUE(h.ads.finishShown(true));
    EXPECT_EQ(h.manager().totalGold, 1080);
    EXPECT_EQ(playYodo().ad_type, 21);
    h.frames(2);
    // The two requests carry different amounts: the coin upload sends the new total, the ad report
    // just the 80 gained.
    EXPECT_EQ(h.intField("putCoins.php", "coins"), 1080);
    EXPECT_EQ(h.intField("putAdAdv.php", "coins"), 80);
    EXPECT_EQ(reportedAdType(), 21);

    // An hourly reward claimed afterwards, with no turn in between, still reports 21.
    h.manager().creditCoins(50);
    h.frames(2);
    EXPECT_EQ(reportedAdType(1), 21);
}

// The type belongs to the claim, not to the moment of sending. While the claim waits for its
// answer a new turn sets the controller to 11, and the late report must still say 21.
TEST_F(AdsFixture, ASlowDoubledClaimIsReportedWithItsOwnAdTypeAfterANewInterstitialTurn)
{
    enter("Wheel");
    h.http.holdAnswers(true); // the doubled claim's fetch is slow
    playYodo().playVideo();
    ASSERT_TRUE(h.ads.finishShown(true));
    pressPlay(); // the next turn behind an interstitial, before the claim's fetch is answered
    ASSERT_TRUE(h.ads.finishShown());
    ASSERT_EQ(playYodo().ad_type, 11);
    h.http.holdAnswers(false);
    h.http.releaseAll();
    h.frames(3);
    EXPECT_EQ(h.intField("putAdAdv.php", "coins"), 80);
    EXPECT_EQ(reportedAdType(), 21);
}

// Three ways to earn nothing: no ad loaded, an ad closed early, and an ad that fails.
TEST_F(AdsFixture, RewardedAdThatIsMissingClosedOrFailedDoublesNothing)
{
    enter("Wheel");
    h.ads.rewardedLoaded = false;
    playYodo().playVideo();
    EXPECT_EQ(h.ads.shownRewarded(), 0);

    h.ads.rewardedLoaded = true;
    playYodo().playVideo();
    h.ads.finishShown(false);
    playYodo().playVideo();
    // The earned flag is set as well, so this also shows that an error outweighs it.
    h.ads.finishShown(true, "no fill");
    h.frames(2);
    EXPECT_EQ(h.manager().totalGold, 1000);
    EXPECT_EQ(h.http.countTo("putCoins.php"), 0u);
    EXPECT_EQ(playYodo().ad_type, 0);
    EXPECT_TRUE(h.log.contains("Rewarded ad error: no fill"));
    EXPECT_TRUE(h.log.contains("Rewarded ad closed"));
}

TEST_F(AdsFixture, KnifeHitReportsAlwaysCarry14)
{
    enter("Knife");
    pressPlay();
    ASSERT_TRUE(h.ads.finishShown());
    // Closing the interstitial sets the type but starts no turn on the knife controller, unlike on
    // the wheel.
    EXPECT_EQ(spine_test::KnifeController::ins()->starts, 0);
    EXPECT_EQ(playYodo().ad_type, 14);

    playYodo().playVideo();
    h.ads.finishShown(true);
    EXPECT_EQ(playYodo().ad_type, 24);
    h.frames(2);
    // The controller itself moved on to 24, but the report for this game keeps 14.
    EXPECT_EQ(reportedAdType(), 14);
    EXPECT_EQ(h.intField("putAdAdv.php", "coins"), 80);
}

} // namespace
