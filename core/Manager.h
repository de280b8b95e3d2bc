#pragma once
// The balance owner of a game scene (one per scene). It loads the stored balance, registers the device
// once, fetches the server's balance, takes the rewards and play costs the games and the retention
// features hand it, writes the result back, counts the balance label up, and keeps the withdrawal
// status, the id label, the gift panel and the banned panel up to date.
//
// The server's balance is authoritative; totalGold and "totalGold" are its cache. All balance syncs of
// the game run one at a time, in the order they were asked for (BalanceSyncLane), and coins the server
// has not yet confirmed are kept in the settings store until a sync delivers them (PendingCredit).
// A write names the revision of the balance it was computed from and an id of its own, so the server
// refuses it when the balance changed meanwhile (a gift, a payout): the sync then fetches and writes
// again. Any other refusal is final: the coins it carried are dropped. Coins never pass 2147483647.
//
// How other parts credit or charge (none of them writes the balance fields itself):
//   - a game's claim entry calls takeClaim(coins) (totalGold and claimedGold) and startCountUp(); the
//     claim dispatch (claimRewardGeneral / claimRewardDoubleGeneral) then starts the claim sync;
//   - the hourly and review rewards call creditCoins(coins), which also starts the claim sync;
//   - a game's charge step calls chargePlayCost(cost): totalGold goes down and the label counts to it;
//     for the game whose row in core::kGames sends its cost to the server (the knife hit) it also
//     starts startSync(true, true, cost).
//
// The withdrawal and the friend gift are tapped here too: redeemClicked checks the payout account and
// the balance and sends the choice of the scene's RedeemSelect; the server decides, and the balance
// changes only with the next fetch (the server deducts a payout when its operator approves it, and
// credits a gift on its side; both bump the revision, so no write computed before them lands).
//
// The shell's players and its share component are reached through the interfaces they implement
// (EffectsPlayer, SoundPlayer, MusicPlayer, TextShare), found by type when they are needed.

#include "core/BalanceSyncLane.h"
#include "core/GameTable.h"
#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Ref.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <optional>
#include <string>

namespace core {

class TurnGame;
class ServerClient;

class Manager final : public engine::Component {
    PILLOWICK_COMPONENT(Manager)
public:
    std::int32_t WHICH_GAME = 1;
    std::int32_t totalGold = 0;
    std::int32_t previousGold = 0;
    std::int32_t claimedGold = 0;
    std::int32_t spinCost = 0;
    engine::Ref<engine::Text> realMoneyText;
    engine::Ref<engine::Text> idText;
    engine::Ref<engine::Text> totalGoldText;
    engine::Ref<engine::Text> redeemInfoText;
    engine::Ref<engine::Text> cashAmountInfo;
    engine::Ref<engine::Element> giftPanel;
    engine::Ref<engine::Element> bannedPanel;
    engine::Ref<engine::Element> invButton;
    engine::Ref<engine::InputField> paypalEmailInputField;
    engine::Ref<engine::InputField> giftIdInputField;
    engine::Ref<engine::Animator> minimunAnim;
    engine::Ref<engine::Image> redeemBtnImage;
    std::string redeemBtnRedSprite;
    std::string redeemBtnGreenSprite;
    // The scene's game controllers (only the current game's is present), found at creation by class
    // name; each implements core::TurnGame.
    engine::Ref<engine::Component> controllerTurnWheel;
    engine::Ref<engine::Component> controllerSlotMachine;
    engine::Ref<engine::Component> controllerDropCoin;
    engine::Ref<engine::Component> controllerKnifeHit;
    engine::Ref<engine::Component> controllerClawMachine;
    engine::Ref<engine::Component> controllerTreasureHunt;
    engine::Ref<engine::Component> controllerLuckyCard;
    // The scene's effects player (shell::myVFX), reached through core::EffectsPlayer.
    engine::Ref<engine::Component> myVFX;
    bool isConnection = false;
    bool isGiftProssesing = false;
    bool isRedeemProcessing = false;

    // Claim dispatch (the popup's claim control, and PlayYodo when a rewarded ad was earned).
    void claimRewardGeneral();
    void claimRewardDoubleGeneral();
    // The coin-spill effect.
    void startCoinsFall();

    // The count-up of the balance label from previousGold to totalGold over 0.5 s; stores and saves the
    // balance at the end.
    [[nodiscard]] engine::Routine UpdateRewardAmount();
    // A balance sync: fetch the server balance, then apply it (isPutCoins false) or write back the
    // server balance minus spinCost (isSpinCost) or plus the claim. Waits for earlier syncs.
    [[nodiscard]] engine::Routine GetCoinsThenPut(bool isPutCoins, bool isSpinCost, std::int32_t spinCost);
    // What a sync was asked for; a claim's coins and ad type are taken when it is asked for.
    struct SyncRequest {
        bool isPutCoins = false;
        bool isSpinCost = false;
        std::int32_t spinCost = 0;
        std::int32_t claim = 0;  // claimedGold when the sync was asked for
        std::int32_t adType = 0; // the ad type of that claim
        int attempt = 0;         // how many writes of this sync the server found out of date
    };
    // What a write was computed from: the fetch's revision (none from a server that keeps none) and
    // the sync it belongs to.
    struct WriteBasis {
        std::optional<std::int64_t> revision;
        SyncRequest request;
    };
    // Writes a balance; started by a sync, with the sync's turn, on the lane so it outlives the scene.
    [[nodiscard]] engine::Routine PutCoins(std::int32_t all_coins, WriteBasis basis, BalanceSyncLane::Turn turn);
    // The one-time registration of the device.
    [[nodiscard]] engine::Routine putOfflineLogin();

    void updataText();
    void updataRealMoneyText();
    [[nodiscard]] float getRealMoneyFromGold(std::int32_t totalGold) const;
    [[nodiscard]] float getCoinsFromCash(float cash) const;
    void checkLogin();
    void initGiftPanel();
    void initBannedPanel();

    // The withdrawal button of the withdrawal screen, and its request.
    void redeemClicked();
    [[nodiscard]] engine::Routine putRedeemRequest(float cash, std::int32_t payment_method);
    // The gift panel's send and decline buttons, and the gift request.
    void requestGiftFriendClicked();
    [[nodiscard]] engine::Routine putRequestGiftFriend();
    void cancelOldCoinsClicked();
    // This game's store page, and the share of the game's store address.
    void rateUsClicked();
    void shareClicked();

    // Conveniences for the other parts.
    void startCountUp() { startRoutine(UpdateRewardAmount()); }
    void startSync(bool isPutCoins, bool isSpinCost, std::int32_t cost) { startRoutine(GetCoinsThenPut(isPutCoins, isSpinCost, cost)); }
    // The crediting sequence of the hourly and review rewards: previousGold = totalGold, add, set
    // claimedGold, show, count up, claim sync.
    void creditCoins(std::int32_t coins);

    // A game's play cost, and how the balance label shows it.
    struct PlayCost {
        std::int32_t coins = 0;
        // previousGold = totalGold first, so the count-up starts from the balance before the charge
        // even while an earlier count-up is still running.
        bool countFromOldBalance = false;
        // The label shows the new balance at once, before the count-up starts.
        bool showAtOnce = false;
    };
    // The charge step of a turn: lowers totalGold by the cost (no balance check: it may go below zero)
    // and counts the label to it. Where the current game's row in core::kGames says its cost reaches
    // the server, also starts the sync that takes it there.
    void chargePlayCost(const PlayCost& cost);
    // A game's claim: adds `coins` to totalGold and makes them claimedGold, which the claim sync and
    // the ad report read.
    void takeClaim(std::int32_t coins);
    // The controller of a game id (a row of core::kGames) in this scene, or null.
    [[nodiscard]] TurnGame* gameFor(std::int32_t gameId) const;

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void awake() override;
    void start() override;

private:
    [[nodiscard]] engine::Routine syncRound(SyncRequest request, BalanceSyncLane::Turn turn);
    void claimDispatch(bool doubled);
    void findSceneParts();
    void playCoinsSpil();
    void playMinimumPopup();
    // The controller field of a game.
    using ControllerField = engine::Ref<engine::Component> Manager::*;
    [[nodiscard]] static ControllerField controllerField(GameId game);
    void showTotalGold();
};

} // namespace core
