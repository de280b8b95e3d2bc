/*
 * Keeps a scene's coin balance in step with the settings store and the server. awake() shows the
 * stored balance, registers the device if that is due and starts a first sync. Claims and play
 * costs change totalGold at once; a sync waits for its turn on the shared BalanceSyncLane, fetches
 * the server's balance in syncRound() and, where something is owed, writes the new total in
 * PutCoins(). The turn moves along with these routines, so a fetch and the write computed from it
 * stay together. The withdrawal, gift and ban displays work from flags that the fetch leaves in
 * the settings.
 */
#include "core/Manager.h"

#include "core/AdController.h"
#include "core/Cons.h"
#include "core/DeviceCredential.h"
#include "core/EffectsPlayer.h"
#include "core/GameTable.h"
#include "core/LastRewardListener.h"
#include "core/MusicPlayer.h"
#include "core/PendingCredit.h"
#include "core/Pref.h"
#include "core/RedeemSelect.h"
#include "core/RequestedTexts.h"
#include "core/ServerAnswer.h"
#include "core/ServerClient.h"
#include "core/SoundPlayer.h"
#include "core/TextShare.h"
#include "core/TurnGame.h"
#include "engine/Runtime.h"
#include "platform/Device.h"
#include "platform/FloatText.h"
#include "platform/JsonAnswer.h"
#include "platform/Prefs.h"

#include <algorithm>
#include <cmath>

namespace core {

namespace {

constexpr float kCountUpSeconds = 0.5f;
// The server's message when a write was computed from a balance that has changed since.
constexpr std::string_view kBalanceChanged = "balance changed";
// Writes of one sync that may find the balance changed before the sync leaves its coins to the next.
constexpr int kMaxWriteAttempts = 5;
const engine::Color kRequestPendingColor{0.5686275f, 0.8000001f, 0.2627451f, 1.0f};
constexpr std::string_view kMinimumPopup = "minimun_popup";
// The payout account must look like an address, whatever the method.
constexpr std::string_view kEmailError = "Email Error!";


// Finishes a sync's turn on every way out of the code that holds it, unless it was handed on.
struct TurnGuard {
    BalanceSyncLane::Turn turn;
    ~TurnGuard()
    {
        if (turn.held())
            turn.finish();
    }
};

void setActive(const engine::Ref<engine::Element>& element, bool active)
{
    if (element)
        element->setActive(active);
}

} // namespace

void Manager::fields(engine::FieldVisitor& v)
{
    v.field("WHICH_GAME", WHICH_GAME);
    v.field("totalGold", totalGold);
    v.field("previousGold", previousGold);
    v.field("claimedGold", claimedGold);
    v.field("spinCost", spinCost);
    v.field("realMoneyText", realMoneyText);
    v.field("idText", idText);
    v.field("totalGoldText", totalGoldText);
    v.field("redeemInfoText", redeemInfoText);
    v.field("cashAmountInfo", cashAmountInfo);
    v.field("giftPanel", giftPanel);
    v.field("bannedPanel", bannedPanel);
    v.field("invButton", invButton);
    v.field("paypalEmailInputField", paypalEmailInputField);
    v.field("giftIdInputField", giftIdInputField);
    v.field("minimunAnim", minimunAnim);
    v.field("redeemBtnImage", redeemBtnImage);
    v.field("redeemBtnRedSprite", redeemBtnRedSprite);
    v.field("redeemBtnGreenSprite", redeemBtnGreenSprite);
    v.field("controllerTurnWheel", controllerTurnWheel);
    v.field("controllerSlotMachine", controllerSlotMachine);
    v.field("controllerDropCoin", controllerDropCoin);
    v.field("controllerKnifeHit", controllerKnifeHit);
    v.field("controllerClawMachine", controllerClawMachine);
    v.field("controllerTreasureHunt", controllerTreasureHunt);
    v.field("controllerLuckyCard", controllerLuckyCard);
    v.field("myVFX", myVFX);
    v.field("isConnection", isConnection);
    v.field("isGiftProssesing", isGiftProssesing);
    v.field("isRedeemProcessing", isRedeemProcessing);
}

void Manager::operations(engine::Operations& ops)
{
    ops.add("claimRewardGeneral", [this] { claimRewardGeneral(); });
    ops.add("claimRewardDoubleGeneral", [this] { claimRewardDoubleGeneral(); });
    ops.add("startCoinsFall", [this] { startCoinsFall(); });
    ops.add("updataText", [this] { updataText(); });
    ops.add("updataRealMoneyText", [this] { updataRealMoneyText(); });
    ops.add("redeemClicked", [this] { redeemClicked(); });
    ops.add("requestGiftFriendClicked", [this] { requestGiftFriendClicked(); });
    ops.add("cancelOldCoinsClicked", [this] { cancelOldCoinsClicked(); });
    ops.add("rateUsClicked", [this] { rateUsClicked(); });
    ops.add("shareClicked", [this] { shareClicked(); });
}

void Manager::awake()
{
    findSceneParts();
    totalGold = Pref::PREF_COINS.read(runtime().prefs());
    showTotalGold();
    // Equal start and end values keep the count-up that updataText() starts from running up from
    // zero.
    previousGold = totalGold;
    // Until the server answers (or when it never does) the labels show what the last answers left.
    updataRealMoneyText();
    updataText();
    checkLogin();
    startSync(false, false, 0);
    initGiftPanel();
    initBannedPanel();
}

// The scene's first frame: every controller has told us its game by now, whatever the order in which
// the scene's components were created.
void Manager::start()
{
    if (auto* ads = runtime().find<AdController>())
        ads->initGo();
    if (auto* music = runtime().find<MusicPlayer>())
        music->initMainSong();
}

void Manager::findSceneParts()
{
    for (const GameInfo& game : kGames)
        this->*controllerField(game.id) = scene().findComponentByTypeName(game.controllerClass);
    // EffectsPlayer is an interface that does not derive from engine::Component, so a cross-cast
    // leads to the component that the reference can hold; playCoinsSpil() casts back the same way.
    // Null stays null.
    myVFX = dynamic_cast<engine::Component*>(scene().findComponent<EffectsPlayer>());
}

// Gives the member that holds a game's controller, so findSceneParts() can fill the members in a
// loop and gameFor() reads them through the same mapping.
Manager::ControllerField Manager::controllerField(GameId game)
{
    switch (game) {
    case GameId::TurnWheel: return &Manager::controllerTurnWheel;
    case GameId::SlotMachine: return &Manager::controllerSlotMachine;
    case GameId::DropCoin: return &Manager::controllerDropCoin;
    case GameId::KnifeHit: return &Manager::controllerKnifeHit;
    case GameId::ClawMachine: return &Manager::controllerClawMachine;
    case GameId::TreasureHunt: return &Manager::controllerTreasureHunt;
    case GameId::LuckyScratch: return &Manager::controllerLuckyCard;
    }
    return &Manager::controllerTurnWheel; // not reached: the switch names every game
}

// Null for an id that is no game, for a game whose controller this scene lacks and for a
// controller that is no TurnGame, so callers must check the result.
TurnGame* Manager::gameFor(std::int32_t gameId) const
{
    const GameInfo* game = gameInfo(gameId);
    if (!game)
        return nullptr;
    return dynamic_cast<TurnGame*>((this->*controllerField(game->id)).get());
}

void Manager::showTotalGold()
{
    if (totalGoldText)
        totalGoldText->text = std::to_string(totalGold);
}

void Manager::checkLogin()
{
    platform::Prefs& prefs = runtime().prefs();
    DeviceCredential::Result credential =
        DeviceCredential(prefs, runtime().device().uniqueId(), ServerClient::settingsOf(runtime())).ensure();
    if (credential.outcome == DeviceCredential::Outcome::Failed)
        runtime().log().warning("The device password could not be built: " + credential.error);
    else if (credential.outcome == DeviceCredential::Outcome::MadeForThisDevice)
        runtime().log().info("The settings were made on another device: this device registers afresh, and the coins"
                             " not yet on the server go to its account");
    if (Pref::PREF_WHICH_LOGIN.read(prefs) == Cons::LOGIN_NONE)
        startRoutine(putOfflineLogin());
}

engine::Routine Manager::putOfflineLogin()
{
    ServerAnswer answer = ServerAnswer::fromBareVerdict(co_await engine::request(ServerClient::of(runtime()).createDevice()));
    // On this path the login setting stays LOGIN_NONE, which is what makes the next scene's
    // checkLogin() try again.
    if (!answer.accepted()) {
        isConnection = false;
        runtime().log().info("Device registration did not go through (" + answer.describe() + "); it runs again with the next scene");
        co_return;
    }
    Pref::PREF_WHICH_LOGIN.write(runtime().prefs(), Cons::LOGIN_DEVICE);
    // The sync that awake() started did not wait for the registration, so the balance is fetched
    // once more now that the server has accepted the device.
    startSync(false, false, 0);
    isConnection = true;
}

// ---- Claims ----

void Manager::claimRewardGeneral() { claimDispatch(false); }

void Manager::claimRewardDoubleGeneral() { claimDispatch(true); }

// Handles both claim buttons. A game that is present but awaits no claim stops here, so a repeated
// press does not start another sync or effect; without a game in the scene the sync still runs,
// with a claim of 0.
void Manager::claimDispatch(bool doubled)
{
    TurnGame* game = gameFor(WHICH_GAME);
    if (game && !game->awaitsClaim()) {
        runtime().log().warning("No reward is waiting to be claimed; the claim is ignored");
        return;
    }
    // Cleared before the game is called: if it credits nothing, the sync below adds 0 to the
    // pending credit and not the amount of the previous claim.
    claimedGold = 0;
    spinCost = 0;
    if (game) {
        if (doubled)
            game->DoubleReward();
        else
            game->claimEntry();
    }
    startSync(true, false, 0);
    if (!doubled) {
        if (auto* sounds = runtime().find<SoundPlayer>())
            sounds->buttonClicked();
    }
    playCoinsSpil();
}

// The order matters: previousGold must take the old balance before takeClaim() raises totalGold,
// and the sync comes last because it reports the claimedGold that takeClaim() sets. Crediting 50
// coins on 500 leaves previousGold at 500, totalGold at 550 and claimedGold at 50.
void Manager::creditCoins(std::int32_t coins)
{
    previousGold = totalGold;
    takeClaim(coins);
    showTotalGold();
    startCountUp();
    startSync(true, false, 0);
}

// Takes a play cost off the device balance. With countFromOldBalance a cost of 30 on 500 coins
// counts down from 500 to 470; without it the count starts at whatever previousGold holds. The
// cost never enters the pending credit: where the server is told, syncRound() subtracts it from
// the fetched balance.
void Manager::chargePlayCost(const PlayCost& cost)
{
    if (cost.countFromOldBalance)
        previousGold = totalGold;
    totalGold -= cost.coins;
    if (cost.showAtOnce)
        showTotalGold();
    startCountUp();
    const GameInfo* game = gameInfo(WHICH_GAME);
    if (game && game->cost == CostReach::Server)
        startSync(true, true, cost.coins);
}

// Raises totalGold and sets claimedGold to what was really credited, so the sync does not report
// coins that the limit cut off. With room for 100 coins, a claim of 130 credits 100 and logs the
// other 30. A negative balance counts as 0 here, because subtracting it from the largest value
// would overflow.
void Manager::takeClaim(std::int32_t coins)
{
    // The balance is a 32-bit count: a credit stops at its largest value instead of wrapping.
    std::int32_t room = PendingCredit::kMaxCoins - std::max(totalGold, 0);
    if (coins > room) {
        runtime().log().warning("The balance stops at " + std::to_string(PendingCredit::kMaxCoins) + " coins: "
            + std::to_string(coins - room) + " coins of this claim are not credited");
        coins = room;
    }
    totalGold += coins;
    claimedGold = coins;
}

void Manager::startCoinsFall() { playCoinsSpil(); }

void Manager::playCoinsSpil()
{
    if (auto* effects = dynamic_cast<EffectsPlayer*>(myVFX.get()))
        effects->playCoinsSpil();
}

// ---- Count-up ----

engine::Routine Manager::UpdateRewardAmount()
{
    // Each frame shows the rounded-down point between previousGold and totalGold: from 500 to 550
    // the label reads 525 after 0.25 s. totalGold is read afresh every frame, so a balance that
    // changes meanwhile moves the target.
    float elapsed = 0;
    while (elapsed < kCountUpSeconds) {
        float t = std::clamp(elapsed / kCountUpSeconds, 0.0f, 1.0f);
        float shown = std::floor(static_cast<float>(previousGold) + t * static_cast<float>(totalGold - previousGold));
        if (totalGoldText)
            totalGoldText->text = platform::floatText(shown);
        elapsed += runtime().clock().deltaTime;
        co_await engine::endOfFrame();
    }
    // The exact integer replaces the float value of the last frame, and previousGold catches up so
    // that the next count starts from here.
    previousGold = totalGold;
    showTotalGold();
    updataRealMoneyText();
    // For a cost charged on the device only, this is the step that stores the reduced balance.
    Pref::PREF_COINS.write(runtime().prefs(), totalGold);
    (void)runtime().prefs().save();
}

// ---- Syncs ----

engine::Routine Manager::GetCoinsThenPut(bool isPutCoins, bool isSpinCost, std::int32_t spinCost)
{
    // The request is a copy made now: claimedGold may already belong to a later claim when this
    // sync gets its turn.
    SyncRequest request {isPutCoins, isSpinCost, spinCost};
    if (isPutCoins && !isSpinCost) {
        // The claim is kept until the server confirms it, and reported with its own amount and ad type
        // even when the sync has to wait behind another one.
        // The balance that includes the claim is stored at once as well: the count-up stores it only
        // when it ends, and a scene left (or an app quit) before then would show the claim taken back.
        request.claim = claimedGold;
        if (auto* ads = runtime().find<AdController>())
            request.adType = ads->adTypeForClaim();
        Pref::PREF_COINS.write(runtime().prefs(), totalGold);
        PendingCredit(runtime().prefs()).add(claimedGold);
    }
    // The scene may be gone when the turn comes, so the callback looks the Manager up through a
    // reference then. If there is none, no round starts, and a claim stays in the pending credit
    // for a later sync.
    engine::Ref<Manager> self = this;
    BalanceSyncLane::of(runtime()).submit(*this, [self, request](BalanceSyncLane::Turn turn) {
        if (Manager* manager = self.get())
            manager->startRoutine(manager->syncRound(request, std::move(turn)));
    });
    co_return;
}

// One fetch, followed by a PutCoins() when there is something to write. The answer's fields are
// taken in order, and a bad one ends the round: flags stored before it stay, but neither the
// balance nor the pending credit is touched until all have passed. The guard ends the turn on each
// early return; a write takes the turn with it.
engine::Routine Manager::syncRound(SyncRequest request, BalanceSyncLane::Turn turn)
{
    platform::HttpResponse response = co_await engine::request(ServerClient::of(runtime()).getCoins());
    TurnGuard guard {std::move(turn)};
    ServerAnswer answer = ServerAnswer::fromJson(response);
    engine::Log& log = runtime().log();
    if (answer.unreachable()) {
        isConnection = false;
        log.info("Balance fetch failed: " + answer.describe());
        co_return;
    }
    if (answer.failure() == FailureKind::BadAnswer) {
        isConnection = false;
        log.warning("Balance fetch: " + answer.describe());
        co_return;
    }
    if (!answer.accepted()) {
        updataText();
        isConnection = false;
        co_return;
    }
    // A reward date the hourly reward cannot read is no reason to drop the balance and the flags.
    if (auto* hourly = scene().findComponent<LastRewardListener>()) {
        if (!hourly->receiveLastReward(answer.text("reward_old")))
            log.warning("Balance fetch: \"reward_old\" is not a date-time; the hourly reward keeps its last one");
    }
    platform::Prefs& prefs = runtime().prefs();
    std::optional<int> redeem = answer.integer("redeem");
    if (!redeem) {
        isConnection = false;
        log.warning("Balance fetch: F4 bad answer: \"redeem\" is not an integer");
        co_return;
    }
    Pref::REDEEM.write(prefs, *redeem);
    Pref::PREF_USER_ID.write(prefs, answer.text("user_id"));
    std::optional<int> coins = answer.integer("coins");
    if (!coins) {
        isConnection = false;
        log.warning("Balance fetch: F4 bad answer: \"coins\" is not an integer");
        co_return;
    }
    Pref::PREF_IS_REVIEWED.write(prefs, answer.text("review") == "1" ? Cons::REVIEW_DONE : Cons::REVIEW_NONE);
    Pref::PREF_IS_GIFT_FRIEND.write(prefs, answer.text("reffer_code") == "1" ? Cons::GIFT_FRIEND_DONE : Cons::GIFT_FRIEND_NONE);
    initGiftPanel();
    Pref::PREF_IS_BANNED.write(prefs, answer.text("is_ban") == "1" ? Cons::BANNED_TRUE : Cons::BANNED_FALSE);
    initBannedPanel();

    // A server that keeps no revisions sends no "coins_rev"; its writes then carry none either.
    FetchedBalance fetched {*coins, std::nullopt, answer.text("write_id")};
    if (std::string revision = answer.text("coins_rev"); !revision.empty()) {
        // A revision that is present but unreadable ends the round. Treating it as absent would
        // send a write without the value by which the server can tell that its balance has changed
        // since.
        fetched.revision = platform::parseCount(revision);
        if (!fetched.revision) {
            isConnection = false;
            log.warning("Balance fetch: F4 bad answer: \"coins_rev\" is not a revision");
            co_return;
        }
    }
    PendingCredit pending(prefs);
    // Settling comes first: the fetched balance and its write id resolve earlier writes whose
    // outcome was unknown, so that coins() then counts only what the server still lacks.
    pending.settle(fetched);
    std::int64_t undelivered = pending.coins();
    WriteBasis basis {fetched.revision, request};
    auto write = [&](std::int64_t balance) {
        // The sum is 64 bits wide because the undelivered coins are, so it can be compared with
        // the limit before it is narrowed to 32 bits.
        if (balance > PendingCredit::kMaxCoins) {
            log.warning("The balance stops at " + std::to_string(PendingCredit::kMaxCoins) + " coins; "
                + std::to_string(balance - PendingCredit::kMaxCoins) + " coins over it are not paid");
            balance = PendingCredit::kMaxCoins;
        }
        // Started on the lane, not on this Manager, so the write can finish after the scene has
        // gone. It moves the turn out of the guard, so a round may call this only once; each
        // branch below does so at most once.
        BalanceSyncLane::of(runtime()).startRoutine(PutCoins(static_cast<std::int32_t>(balance), basis, std::move(guard.turn)));
    };
    if (!request.isPutCoins) {
        if (undelivered == 0) {
            Pref::PREF_COINS.write(prefs, *coins);
            totalGold = *coins;
            updataText();
        } else {
            // Coins earned earlier never reached the server: this fetch delivers them.
            write(*coins + undelivered);
        }
    } else if (request.isSpinCost) {
        // The cost comes off the fresh server balance, not the device's: 500 fetched, a cost of 30
        // and 20 undelivered coins write 490.
        write(*coins - request.spinCost + undelivered);
    } else {
        // The claim needs no term of its own, since GetCoinsThenPut() has already put it into the
        // pending credit: 500 fetched and a claim of 50 write 550.
        write(*coins + undelivered);
        auto* ads = runtime().find<AdController>();
        // Only the first attempt reports the ad; a round repeated after a changed balance would
        // report it a second time.
        if (ads && request.attempt == 0)
            startRoutine(ads->putAd(request.claim, request.adType));
    }
    isConnection = true;
}

// Writes a total, not a difference, and sorts the answer into four cases. An accepted write is
// confirmed, a changed balance leads to a new round, another refusal drops the coins it carried,
// and an unclear outcome leaves everything pending for the next fetch.
engine::Routine Manager::PutCoins(std::int32_t all_coins, WriteBasis basis, BalanceSyncLane::Turn turn)
{
    // This routine may run on the lane and outlive the Manager: after the wait it reaches the Manager
    // only through `self`.
    engine::Runtime& engineRuntime = runtime();
    engine::Ref<Manager> self = this;
    // Recorded before the request leaves, so that a later fetch can match the write by its id even
    // if no answer to it ever arrives.
    std::string writeId = PendingCredit(engineRuntime.prefs()).writeStarted(all_coins, basis.revision);
    std::optional<ServerClient::WriteBasis> named;
    if (basis.revision)
        named = ServerClient::WriteBasis {*basis.revision, writeId};
    platform::HttpResponse response = co_await engine::request(ServerClient::of(engineRuntime).putCoins(all_coins, named));
    TurnGuard guard {std::move(turn)};
    ServerAnswer answer = ServerAnswer::fromJson(response);
    Manager* manager = self.get();
    platform::Prefs& prefs = engineRuntime.prefs();
    engine::Log& log = engineRuntime.log();
    PendingCredit pending(prefs);
    if (answer.accepted()) {
        pending.writeConfirmed(writeId);
        // Claims made while the write was on its way are still pending: they stay in the balance
        // instead of vanishing until their own sync writes them.
        std::int32_t balance = static_cast<std::int32_t>(std::min<std::int64_t>(
            static_cast<std::int64_t>(all_coins) + pending.coins(), PendingCredit::kMaxCoins));
        // With 550 written and a claim of 20 made while the write was under way, the stored
        // balance becomes 570.
        Pref::PREF_COINS.write(prefs, balance);
        // With a Manager, the count-up that updataText() starts saves the settings when it ends;
        // without one they are saved directly.
        if (manager) {
            manager->totalGold = balance;
            manager->updataText();
            manager->isConnection = true;
        } else {
            (void)prefs.save();
        }
        co_return;
    }
    if (manager)
        manager->isConnection = false;
    if (answer.failure() == FailureKind::Refusal && basis.revision && answer.text("message") == kBalanceChanged) {
        // Nothing of this write landed: the same pending coins go out again on a fresh fetch.
        pending.writeNotApplied(writeId);
        SyncRequest again = basis.request;
        // The count travels in the request through the next round. Attempts 0 to 4 write, which
        // makes five writes; after the fifth refusal the count is 5 and the coins wait.
        ++again.attempt;
        if (manager && again.attempt < kMaxWriteAttempts) {
            // The turn is handed to the new round, so no other sync gets between this refusal and
            // the repeated fetch.
            manager->startRoutine(manager->syncRound(again, std::move(guard.turn)));
            co_return;
        }
        log.info("Balance write: the balance changed on the server again; the pending coins go with the next sync");
        co_return;
    }
    if (answer.failure() == FailureKind::Refusal) {
        // Left pending, these coins would go out again with the next sync, so any other refusal
        // ends their delivery.
        std::int32_t dropped = pending.writeRefused(writeId);
        log.warning("Balance write refused (" + answer.describe() + "): " + std::to_string(dropped)
            + " coins it carried are dropped; the balance shows the server's at the next fetch");
        if (manager)
            manager->updataText();
        co_return;
    }
    // F1, F2, F4: the write may or may not have landed; the next fetch settles it.
    if (answer.failure() == FailureKind::BadAnswer)
        log.warning("Balance write: " + answer.describe());
    else
        log.info("Balance write failed: " + answer.describe());
}

// ---- Texts and panels ----

void Manager::updataText()
{
    platform::Prefs& prefs = runtime().prefs();
    std::int32_t lang = Pref::PREF_SETTING_LANG.read(prefs);
    // The count-up brings the balance label to totalGold and stores it, so a caller that changes
    // totalGold must do so before calling updataText().
    startCountUp();
    std::int32_t redeem = Pref::REDEEM.read(prefs);
    if (redeemInfoText) {
        // The state comes from the fetch's "redeem" and from this class: an accepted request sets
        // 1, one that the server refuses sets -1, and a click with too small a balance sets 0. Any
        // other value leaves the label as it is.
        switch (redeem) {
        case 1:
            redeemInfoText->text = std::string(RequestedTexts::text(lang, RequestedTexts::LANG_REQUEST_PROCESS)) + ", "
                + std::string(RequestedTexts::text(lang, RequestedTexts::LANG_REQUEST_TIME));
            redeemInfoText->color = kRequestPendingColor;
            break;
        case -1: redeemInfoText->text = std::string(RequestedTexts::text(lang, RequestedTexts::LANG_CHECK_INTERNET)); break;
        case 0: redeemInfoText->text = std::string(RequestedTexts::text(lang, RequestedTexts::LANG_MINIMUN_1)); break;
        default: break;
        }
    }
    if (redeemBtnImage) {
        // Green needs both the minimum amount and no request state: at a rate of 0.0000123, 100000
        // coins are worth about 1.23 dollars and pass the limit of 1.
        bool payable = getRealMoneyFromGold(totalGold) >= static_cast<float>(Cons::CASH_PAYOUT_LIMIT) && redeem == 0;
        redeemBtnImage->sprite = payable ? redeemBtnGreenSprite : redeemBtnRedSprite;
    }
    if (idText)
        idText->text = "ID: " + Pref::PREF_USER_ID.read(prefs);
}

void Manager::updataRealMoneyText()
{
    if (realMoneyText)
        realMoneyText->text = "$" + platform::floatText(getRealMoneyFromGold(totalGold));
}

float Manager::getRealMoneyFromGold(std::int32_t coins) const
{
    return Pref::PREF_EXCHANGE_NEW.read(runtime().prefs()) * static_cast<float>(coins);
}

// The inverse of getRealMoneyFromGold(): 5 dollars at a rate of 0.00001 are about 500000 coins.
// The rate must not be 0; redeemClicked() ensures this by first requiring a balance worth at least
// 1 dollar.
float Manager::getCoinsFromCash(float cash) const { return cash / Pref::PREF_EXCHANGE_NEW.read(runtime().prefs()); }

void Manager::initGiftPanel()
{
    if (Pref::PREF_IS_GIFT_FRIEND.read(runtime().prefs()) == Cons::GIFT_FRIEND_DONE) {
        setActive(giftPanel, false);
        setActive(invButton, false);
    } else {
        // The gift panel itself is left alone, so a fetch that finishes while the player has it
        // open does not close it.
        setActive(invButton, true);
    }
}

void Manager::initBannedPanel()
{
    setActive(bannedPanel, Pref::PREF_IS_BANNED.read(runtime().prefs()) == Cons::BANNED_TRUE);
}

// ---- Withdrawal, gift and links ----

void Manager::playMinimumPopup()
{
    if (minimunAnim)
        minimunAnim->play(kMinimumPopup);
}

void Manager::redeemClicked()
{
    platform::Prefs& prefs = runtime().prefs();
    float dollars = getRealMoneyFromGold(totalGold);
    std::string account = paypalEmailInputField ? paypalEmailInputField->text : std::string();
    if (account.empty() || account.find('@') == std::string::npos) {
        playMinimumPopup();
        if (redeemInfoText)
            redeemInfoText->text = std::string(kEmailError);
        return;
    }
    if (dollars < static_cast<float>(Cons::CASH_PAYOUT_LIMIT) || Pref::REDEEM.read(prefs) == 1) {
        // A state of 1 is an open request and is kept. Otherwise the state becomes 0, so that
        // updataText() shows the minimum text even after a refused request had left -1.
        if (Pref::REDEEM.read(prefs) != 1) {
            Pref::REDEEM.write(prefs, 0);
            playMinimumPopup();
        }
        updataText();
        return;
    }
    auto* select = scene().findComponent<RedeemSelect>();
    if (!select)
        return;
    float amount = select->dollar_which;
    std::int32_t method = select->paypal_or_amazon;
    // Exact comparison works because 1, 5, 20 and 50 have exact float values; with any other
    // amount nothing is sent.
    bool known = amount == Cons::DOLLAR_1 || amount == Cons::DOLLAR_5 || amount == Cons::DOLLAR_20 || amount == Cons::DOLLAR_50;
    if (known && dollars >= amount && !isRedeemProcessing) {
        // Set before the routine starts, so further clicks send nothing while the request is under
        // way. putRedeemRequest() clears it after the answer, whatever that is.
        isRedeemProcessing = true;
        startRoutine(putRedeemRequest(amount, method));
    }
}

engine::Routine Manager::putRedeemRequest(float cash, std::int32_t payment_method)
{
    platform::Prefs& prefs = runtime().prefs();
    std::string account = paypalEmailInputField ? paypalEmailInputField->text : std::string();
    platform::HttpRequest request = ServerClient::of(runtime()).putRedeemRequest(
        account, Pref::PREF_EXCHANGE_NEW_STRING.read(prefs), getCoinsFromCash(cash), payment_method, cash);
    ServerAnswer answer = ServerAnswer::fromJson(co_await engine::request(std::move(request)));
    if (answer.unreachable()) {
        isConnection = false;
        isRedeemProcessing = false;
        runtime().log().info("Withdrawal request failed: " + answer.describe());
        co_return;
    }
    isRedeemProcessing = false;
    if (answer.failure() == FailureKind::BadAnswer) {
        isConnection = false;
        runtime().log().warning("Withdrawal request: " + answer.describe());
        co_return;
    }
    if (answer.accepted()) {
        // Stored at once, so that redeemClicked() stops a second request before the next fetch
        // brings the server's own state.
        Pref::REDEEM.write(prefs, 1);
        Pref::RPEF_CASH_REQUESTED_AMOUNT.write(prefs, platform::floatText(cash));
        // Clearing the engine's cache of downloaded content has nothing to clear on the desktop: the
        // game downloads no content, so there is no cache to drop.
        updataText();
        isConnection = true;
        co_return;
    }
    // Unlike 1, this state does not stop redeemClicked(), so the player can try again.
    Pref::REDEEM.write(prefs, -1);
    updataText();
    isConnection = false;
}

void Manager::requestGiftFriendClicked()
{
    std::string friendId = giftIdInputField ? giftIdInputField->text : std::string();
    // Characters, not bytes: one accented letter is still one character.
    auto characters = std::count_if(friendId.begin(), friendId.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    // UTF-8 continuation bytes have the bit form 10xxxxxx and are skipped by the count, so a lone
    // "é" of two bytes counts as one character and is turned away.
    if (characters <= 1 || isGiftProssesing)
        return;
    isGiftProssesing = true;
    startRoutine(putRequestGiftFriend());
}

engine::Routine Manager::putRequestGiftFriend()
{
    std::string friendId = giftIdInputField ? giftIdInputField->text : std::string();
    ServerAnswer answer = ServerAnswer::fromJson(co_await engine::request(ServerClient::of(runtime()).putGiftFriend(friendId)));
    // Cleared ahead of the checks, so that every way out below leaves the gift control usable
    // again.
    isGiftProssesing = false;
    if (answer.unreachable()) {
        isConnection = false;
        runtime().log().info("Gift request failed: " + answer.describe());
        co_return;
    }
    if (!answer.accepted()) {
        if (answer.failure() == FailureKind::BadAnswer)
            runtime().log().warning("Gift request: " + answer.describe());
        isConnection = false;
        co_return;
    }
    Pref::PREF_IS_GIFT_FRIEND.write(runtime().prefs(), Cons::GIFT_FRIEND_DONE);
    initGiftPanel();
    isConnection = true;
}

void Manager::cancelOldCoinsClicked()
{
    // Sets the flag on this device without a request; a later accepted fetch writes it again from
    // "reffer_code".
    Pref::PREF_IS_GIFT_FRIEND.write(runtime().prefs(), Cons::GIFT_FRIEND_DONE);
    initGiftPanel();
}

void Manager::rateUsClicked()
{
    runtime().device().openUrl("market://details?id=" + ServerClient::settingsOf(runtime()).packageId);
}

void Manager::shareClicked()
{
    if (auto* share = scene().findComponent<TextShare>())
        share->OnAndroidTextSharingClick();
    else
        runtime().log().warning("The share control found no share component (socioshare) in this scene; add one to"
            " the scene to share the game");
}

} // namespace core
