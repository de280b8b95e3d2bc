#pragma once
// The turn contract every game controller follows, as a base class. A controller:
//   - in its creation step (awake) calls registerAs(*this) when its class registers (all but the lucky
//     scratch card), findSceneParts() (the scene's Manager and myVFX), writes its cost text, builds
//     its game, then tellManager(gameId);
//   - implements startEntry() (its TurnWheel / CheckResults / DropCoin / HitReward / PullReward /
//     AddKey / enableScratch) and claimEntry() (its ClaimReward / ClaimRewards);
//   - in its charge step calls chargeManager({.coins = cost, ...}) (the Manager sends the cost on to the
//     server where the game's row in core::kGames says so);
//   - in its claim entry pays with payIntoManager(coins) (coins = amount x category factor x
//     rewardMultiplier), sets rewardMultiplier back to 1 and calls manager->startCountUp().
// DoubleReward and CallRewardedAd are shared. The Manager's claim dispatch and PlayYodo's turn start
// reach the controller through core::TurnGame.
//
//     class ControllerTurnWheel final : public games::TurnController,
//                                       public games::Registered<ControllerTurnWheel> { ... };
//     ControllerTurnWheel::ins()  // the registered live instance, or null

#include "core/Manager.h"
#include "core/TurnGame.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "shell/myVFX.h"

#include <cstdint>
#include <string_view>

namespace games {

class TurnController : public engine::Component, public core::TurnGame {
public:
    static constexpr std::string_view kCallRewardedAdWarning =
        "Here you should call your show rewarded ad function and when rewarded ad completed call DoubleReward() function as result.";

    engine::Ref<core::Manager> manager;
    engine::Ref<shell::myVFX> myVFX;
    std::int32_t rewardMultiplier = 1;

    // Sets the multiplier to 2, logs "Rewards multiplier setted as 2" and calls the claim entry.
    void DoubleReward() override;
    // Only writes its warning to the log; doubling goes through the ad controller.
    void CallRewardedAd();
    // A reward waits for its claim while the controller's reward popup is up.
    [[nodiscard]] bool awaitsClaim() const override;

protected:
    // The controller's reward popup (its `popupPanel`); null: claims are never held back.
    [[nodiscard]] virtual engine::Element* rewardPopup() const { return nullptr; }
    // Looks up the scene's Manager and myVFX (absent ones stay null).
    void findSceneParts();
    // Manager.WHICH_GAME = gameId.
    void tellManager(std::int32_t gameId);
    // Adds `coins` to Manager.totalGold and sets Manager.claimedGold to them.
    void payIntoManager(std::int32_t coins);
    // The charge step: the Manager lowers its balance by the cost and counts the label to it.
    void chargeManager(const core::Manager::PlayCost& cost);
    // The contract's fields and operations, for a controller's own fields() / operations():
    // "rewardMultiplier" (read by the driver), "DoubleReward", "CallRewardedAd".
    void contractFields(engine::FieldVisitor& v);
    void contractOperations(engine::Operations& ops);
};

// The single registered instance of a controller class: the first live one registers, and a
// registered controller that has been destroyed counts as none (so re-entering a scene registers the
// new controller). The registration is never cleared otherwise.
template<class Controller>
class Registered {
public:
    [[nodiscard]] static Controller* ins() { return _ins.get(); }

protected:
    // Registers `controller` unless a live controller of this class is registered already.
    static void registerAs(Controller& controller)
    {
        if (!_ins)
            _ins = &controller;
    }

private:
    static inline engine::Ref<Controller> _ins;
};

} // namespace games
