/*
 * Places ads around the turns of the games and keeps the code that reports them. onEnable binds
 * the scene's objects, sets up the banner and subscribes to the SDK's events. After that,
 * playInterstitial either calls the closed handler directly or shows an ad whose closed event
 * leads to the same handler, and that is where a gated turn starts. A rewarded ad pays out from
 * its reward event, not from its closed event. Both paths leave a code in ad_type, which
 * adTypeForClaim hands out for the report that putAd sends.
 */
#include "ads/PlayYodo.h"

#include "core/Cons.h"
#include "core/GameTable.h"
#include "core/Pref.h"
#include "core/ServerClient.h"
#include "core/TurnGame.h"
#include "engine/Runtime.h"
#include "platform/Prefs.h"

#include <string>

namespace ads {

using core::Cons;
using core::Pref;

namespace {
constexpr int kBannerBottomCentre = platform::kBannerBottom | platform::kBannerHorizontalCentre; // 34

// Controllers are held as plain components, so the cast finds out whether this one is a TurnGame.
// An empty reference or a component of another type starts nothing.
void startTurn(const engine::Ref<engine::Component>& controller)
{
    if (auto* game = dynamic_cast<core::TurnGame*>(controller.get()))
        game->startEntry();
}
}

void PlayYodo::fields(engine::FieldVisitor& v)
{
    v.field("manager", manager);
    v.field("myMusic", myMusic);
    v.field("controllerTurnWheel", controllerTurnWheel);
    v.field("controllerSlotMachine", controllerSlotMachine);
    v.field("controllerDropCoin", controllerDropCoin);
    v.field("controllerKnifeHit", controllerKnifeHit);
    v.field("controllerClawMachine", controllerClawMachine);
    v.field("controllerTreasureHunt", controllerTreasureHunt);
    v.field("controllerLuckyScratch", controllerLuckyScratch);
    v.field("ad_type", ad_type);
}

void PlayYodo::operations(engine::Operations& ops)
{
    ops.add("playInterstitial", [this] { playInterstitial(); });
    ops.add("playVideo", [this] { playVideo(); });
    ops.add("initGo", [this] { initGo(); });
}

// Looked up afresh on each call and null when no SDK was provided, so callers check the result
// before they use it.
platform::AdSdk* PlayYodo::sdk() const { return runtime().service<platform::AdSdk>(); }

// Falls back to 0 when no manager is bound, so the result can go to core::gameInfo without a check
// for the manager first.
std::int32_t PlayYodo::whichGame() const { return manager ? manager->WHICH_GAME : 0; }

void PlayYodo::onEnable()
{
    // Later enables do nothing, so the banner is not rebuilt when the component is switched off
    // and on again.
    if (startedUp_)
        return;
    startedUp_ = true;
    initGo();
    initBanner();
    RequestInterstitial();
    RequestVideo();
}

void PlayYodo::onDestroy()
{
    // The subscribed handlers capture this, so the SDK has to drop them before the component is
    // gone.
    if (platform::AdSdk* ads = sdk()) {
        ads->unsubscribe(interstitialSubscription_);
        ads->unsubscribe(rewardedSubscription_);
    }
    interstitialSubscription_ = rewardedSubscription_ = 0;
}

void PlayYodo::initGo()
{
    // Each binding is overwritten with the result of a lookup in the current scene, so none is
    // carried over from the scene before.
    engine::Scene& current = runtime().scene();
    manager = current.findComponent<core::Manager>();
    myMusic = current.findComponent<shell::myMusic>();
    // The game table drives the loop: the id selects the field through controllerField, and
    // controllerClass names the type to look for. A new game needs both a table entry and a case
    // in that switch.
    for (const core::GameInfo& game : core::kGames)
        this->*controllerField(game.id) = current.findComponentByTypeName(game.controllerClass);
}

// Returns a pointer to member, so the same mapping serves initGo, which assigns through it, and
// the closed handler, which reads through it.
PlayYodo::ControllerField PlayYodo::controllerField(core::GameId game)
{
    using core::GameId;
    switch (game) {
    case GameId::TurnWheel: return &PlayYodo::controllerTurnWheel;
    case GameId::SlotMachine: return &PlayYodo::controllerSlotMachine;
    case GameId::DropCoin: return &PlayYodo::controllerDropCoin;
    case GameId::KnifeHit: return &PlayYodo::controllerKnifeHit;
    case GameId::ClawMachine: return &PlayYodo::controllerClawMachine;
    case GameId::TreasureHunt: return &PlayYodo::controllerTreasureHunt;
    case GameId::LuckyScratch: return &PlayYodo::controllerLuckyScratch;
    }
    return &PlayYodo::controllerTurnWheel; // not reached: the switch names every game
}

void PlayYodo::initBanner()
{
    platform::AdSdk* ads = sdk();
    if (!ads) {
        runtime().log().warning("PlayYodo: no ad SDK was provided to the runtime (runtime.provide<platform::AdSdk>(...));"
                                " no ads will show");
        return;
    }
    platform::AdConfiguration configuration = ads->createConfiguration();
    configuration.userPrivacyDialog = true;
    ads->setConfiguration(configuration);
    // This has to come before the banner request: SimulatedAdSdk builds its banner element here,
    // and a banner created and loaded earlier would never be drawn.
    ads->initialise();
    RequestBanner();
}

void PlayYodo::RequestBanner()
{
    platform::AdSdk* ads = sdk();
    if (!ads)
        return;
    // The old view is destroyed while its id is still known, since the next line replaces the id.
    if (bannerAdView != 0)
        ads->destroyBanner(bannerAdView);
    bannerAdView = ads->createBanner(kBannerBottomCentre);
    ads->loadBanner(bannerAdView);
}

void PlayYodo::RequestInterstitial()
{
    platform::AdSdk* ads = sdk();
    // A non-zero id marks a live subscription, so a repeated call adds no second set of handlers.
    if (!ads || interstitialSubscription_ != 0)
        return;
    interstitialSubscription_ = ads->subscribeInterstitial({
        .opened = [this] { OnInterstitialAdOpenedEvent(); },
        .closed = [this] { OnInterstitialAdClosedEvent(); },
        .error = [this](const platform::AdError& error) { OnInterstitialAdErorEvent(error); },
    });
}

void PlayYodo::RequestVideo()
{
    platform::AdSdk* ads = sdk();
    if (!ads || rewardedSubscription_ != 0)
        return;
    rewardedSubscription_ = ads->subscribeRewarded({
        .opened = [this] { OnRewardedAdOpenedEvent(); },
        .closed = [this] { OnRewardedAdClosedEvent(); },
        .receivedReward = [this] { OnAdReceivedRewardEvent(); },
        .error = [this](const platform::AdError& error) { OnRewardedAdErorEvent(error); },
    });
}

void PlayYodo::playInterstitial()
{
    platform::Prefs& prefs = runtime().prefs();
    std::int32_t freeSpins = Pref::PREF_FREE_SPINS.read(prefs);
    std::int32_t adsCoinStart = Pref::PREF_ADS_COIN_START.read(prefs);
    // Only the exact value 1 skips the ad. It is set back to 0 before the turn starts, so the next
    // call is judged on the balance again.
    if (freeSpins == 1) {
        Pref::PREF_FREE_SPINS.write(prefs, 0);
        OnInterstitialAdClosedEvent();
        return;
    }
    // With a threshold of 500, a balance of 499 starts the turn at once and a balance of 500 goes
    // on to the ad. Without a manager the balance counts as 0.
    std::int32_t balance = manager ? manager->totalGold : 0;
    if (balance < adsCoinStart) {
        OnInterstitialAdClosedEvent();
        return;
    }
    platform::AdSdk* ads = sdk();
    if (ads && ads->isInterstitialLoaded())
        ads->showInterstitial();
}

void PlayYodo::playVideo()
{
    platform::AdSdk* ads = sdk();
    if (ads && ads->isRewardedLoaded())
        ads->showRewarded();
}

void PlayYodo::OnInterstitialAdOpenedEvent() { runtime().log().info("Interstitial ad opened"); }

void PlayYodo::OnInterstitialAdClosedEvent()
{
    std::int32_t game = whichGame();
    // A number that belongs to no game gives null here, and then neither a sound nor a turn is
    // started.
    if (const core::GameInfo* info = core::gameInfo(game)) {
        if (myMusic) {
            switch (info->startSound) {
            case core::TurnStartSound::SpinWheel: myMusic->spinWheelClicked(); break;
            case core::TurnStartSound::SwipeWheel: myMusic->swipeWheelClicked(); break;
            case core::TurnStartSound::None: break;
            }
        }
        // A game with another kind of starter gets its sound here, if it has one, but its turn is
        // not started by this handler.
        if (info->starter == core::TurnStarter::InterstitialGate)
            startTurn(this->*controllerField(info->id));
    }
    // Without a manager the game number is only the fallback 0, so the earlier ad_type is kept.
    if (manager)
        ad_type = game + Cons::AD_TYPE_INTER;
}

void PlayYodo::OnInterstitialAdErorEvent(const platform::AdError& adError)
{
    runtime().log().warning("Interstitial ad error: " + adError.message);
}

void PlayYodo::OnRewardedAdOpenedEvent() { runtime().log().info("Rewarded ad opened"); }

void PlayYodo::OnRewardedAdClosedEvent() { runtime().log().info("Rewarded ad closed"); }

void PlayYodo::OnAdReceivedRewardEvent()
{
    // The type is set before the claim, which takes it along for its report.
    if (manager)
        ad_type = manager->WHICH_GAME + Cons::AD_TYPE_VID;
    if (manager)
        manager->claimRewardDoubleGeneral();
    if (myMusic)
        myMusic->coinSpilClicked();
}

void PlayYodo::OnRewardedAdErorEvent(const platform::AdError& adError)
{
    runtime().log().warning("Rewarded ad error: " + adError.message);
}

// A game that always reports its interstitial (the knife hit) does so whatever ad came last.
std::int32_t PlayYodo::adTypeForClaim()
{
    const core::GameInfo* game = core::gameInfo(whichGame());
    if (game && game->adReport == core::AdReport::AlwaysInterstitial)
        return Cons::AD_TYPE_INTER + whichGame();
    return ad_type;
}

engine::Routine PlayYodo::putAd(std::int32_t claimed_gold, std::int32_t adType)
{
    // As a local of the coroutine the id lives in its frame, so it stays valid while the request
    // is awaited.
    std::string userId = Pref::PREF_USER_ID.read(runtime().prefs());
    // The answer is not read and a failure changes nothing.
    (void)co_await engine::request(core::ServerClient::of(runtime()).putAdAdv(userId, adType, claimed_gold));
}

} // namespace ads
