#pragma once
// The ad controller: the one place that talks to the ad SDK. It lives for the whole run (its element is
// persistent), sets the SDK up once (banner at the bottom centre, event handlers subscribed once),
// puts an interstitial in front of a turn once the balance has reached the server's threshold, shows
// a rewarded ad that doubles the current reward, and sends the ad report after every claim sync.
// Every scene's Manager re-binds it to the new scene through initGo when the scene starts.

#include "core/AdController.h"
#include "core/GameTable.h"
#include "core/Manager.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "platform/ads/AdSdk.h"
#include "shell/myMusic.h"

#include <cstdint>

namespace ads {

class PlayYodo final : public engine::Component, public core::AdController {
    PILLOWICK_COMPONENT(PlayYodo)
public:
    platform::BannerViewId bannerAdView = 0;
    engine::Ref<core::Manager> manager;
    engine::Ref<shell::myMusic> myMusic;
    engine::Ref<engine::Component> controllerTurnWheel;
    engine::Ref<engine::Component> controllerSlotMachine;
    engine::Ref<engine::Component> controllerDropCoin;
    engine::Ref<engine::Component> controllerKnifeHit;
    engine::Ref<engine::Component> controllerClawMachine;
    engine::Ref<engine::Component> controllerTreasureHunt;
    engine::Ref<engine::Component> controllerLuckyScratch;
    std::int32_t ad_type = 0;

    void initGo() override;
    void initBanner();
    void RequestBanner();
    void RequestInterstitial();
    void RequestVideo();

    // The interstitial gate in front of a turn.
    void playInterstitial();
    // A rewarded ad for the doubled reward.
    void playVideo();

    void OnInterstitialAdOpenedEvent();
    // Starts the current game's turn (also called directly by the gate when no ad is needed).
    void OnInterstitialAdClosedEvent();
    void OnInterstitialAdErorEvent(const platform::AdError& adError);
    void OnRewardedAdOpenedEvent();
    void OnRewardedAdClosedEvent();
    void OnAdReceivedRewardEvent();
    void OnRewardedAdErorEvent(const platform::AdError& adError);

    [[nodiscard]] std::int32_t adTypeForClaim() override;
    [[nodiscard]] engine::Routine putAd(std::int32_t claimed_gold, std::int32_t adType) override;

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void onEnable() override;
    void onDestroy() override;

private:
    [[nodiscard]] platform::AdSdk* sdk() const;
    [[nodiscard]] std::int32_t whichGame() const;
    // The controller field of a game.
    using ControllerField = engine::Ref<engine::Component> PlayYodo::*;
    [[nodiscard]] static ControllerField controllerField(core::GameId game);
    bool startedUp_ = false;
    platform::AdSubscriptionId interstitialSubscription_ = 0;
    platform::AdSubscriptionId rewardedSubscription_ = 0;
};

} // namespace ads
