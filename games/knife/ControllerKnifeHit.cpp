/*
 * Runs the knife and wheel game from throw to payout. HitReward charges the cost and launches the
 * knife; after the hit, SlowDownWheel finds the piece that holds the knife and fixes the reward,
 * and SlowDown brakes the wheel and leads on to the popup. TurnRoutine runs beside these steps and
 * shares turningSpeed and turnWheel with them. ClaimReward pays from rewardIndex and ends in
 * ResetGame, which starts a new turning routine and makes a new knife. turnRunning_ keeps a second
 * throw out from the press until that reset.
 */
#include "games/knife/ControllerKnifeHit.h"

#include "core/Cons.h"
#include "core/Pref.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "games/common/TableEntry.h"
#include "games/common/WheelPieces.h"
#include "games/knife/Knife.h"
#include "games/knife/Piece.h"
#include "platform/Prefs.h"

#include <string>

namespace HitReward {

namespace {
constexpr std::string_view kHitFlag = "isKnifeHit";
}

void ControllerKnifeHit::awake()
{
    registerAs(*this);
    findSceneParts();
    if (turnCostText)
        turnCostText->text = std::to_string(playCost);
    // Looked up once and kept; a wheel without an animator leaves it null, and the hit then plays
    // without that animation.
    animationHit = WheelTable ? WheelTable->get<engine::Animator>() : nullptr;
    CreateWheel();
    tellManager(core::Cons::GAME_KNIFE_HIT);
}

const MultiDimensionalArray* ControllerKnifeHit::entry(int index) const
{
    return games::entryAt(Rewards, index);
}

void ControllerKnifeHit::CreateWheel()
{
    // Returning here also skips the turning routine and the knife, so later presses find nothing
    // to throw and cost nothing.
    if (!piecePrefab || !wheelParent) {
        runtime().log().warning("The knife hit has no piece template or wheel element; set piecePrefab and "
                                "wheelParent in the scene data.");
        return;
    }
    std::vector<engine::Element*> pieces = games::placeWheelPieces(scene(), *piecePrefab, *wheelParent, Rewards.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The piece's index is its place in Rewards; SlowDownWheel uses it to find the entry the
        // knife hit.
        if (auto* piece = pieces[i]->get<Piece>())
            piece->SetValues(static_cast<int>(i));
    }
    startRoutine(TurnRoutine());
    CreateKnife();
}

void ControllerKnifeHit::CreateKnife()
{
    // Drawn from the templates there are, however many.
    if (knifePrefab.empty() || !knifeContainer) {
        runtime().log().warning("The knife hit has no knife templates or knife container; set knifePrefab and "
                                "knifeContainer in the scene data.");
        return;
    }
    // The random range includes both ends, so the last valid index is the upper bound: three
    // templates give 0 to 2. The check for an empty list above keeps it from becoming -1.
    int last = static_cast<int>(knifePrefab.size()) - 1;
    const engine::Ref<engine::Element>& chosen = knifePrefab[static_cast<std::size_t>(runtime().random().intInclusive(0, last))];
    if (!chosen) {
        runtime().log().warning("A knife template of the knife hit names no element; check knifePrefab in the scene data.");
        return;
    }
    engine::Element& copy = scene().instantiate(*chosen, knifeContainer.get());
    copy.setActive(true);
    copy.setLocalPosition({0, 0});
    // HitReward and pieceUnderKnife work on this element. On the early returns above it is not
    // assigned, so after a reset it stays null and presses are ignored.
    knife = &copy;
}

// Turns the wheel once per fixed step until SlowDown clears turnWheel or a newer run raises
// turnGeneration_. If run 1 is still suspended when run 2 starts, it wakes to find the number 2
// and ends, so two runs never add their rotation together.
engine::Routine ControllerKnifeHit::TurnRoutine()
{
    // A newer turning routine takes over from this one.
    std::uint64_t generation = ++turnGeneration_;
    turnWheel = true;
    turningSpeed = 330;
    while (turnWheel && generation == turnGeneration_) {
        // Scaling by the fixed step makes turningSpeed a rate per second: at 330 and a step of
        // 0.02 s the wheel turns by 6.6 each time.
        if (wheelParent)
            wheelParent->rotate(turningSpeed * runtime().clock().fixedDeltaTime);
        co_await engine::nextFixedStep();
    }
}

void ControllerKnifeHit::HitReward()
{
    Knife* thrown = knife ? knife->get<Knife>() : nullptr;
    // Tested before anything is charged, so a press during a running turn or without a Knife
    // component costs nothing.
    if (turnRunning_ || !thrown) {
        runtime().log().info(turnRunning_ ? "A knife is already on its way; the press is ignored"
                                          : "There is no knife to throw; the press is ignored");
        return;
    }
    turnRunning_ = true;
    if (hitButton)
        hitButton->interactable = false;
    ClaimDropCost();
    if (throwAudio && soundOn())
        throwAudio->play();
    thrown->HitTarget();
}

void ControllerKnifeHit::ClaimDropCost()
{
    // The game's row sends the cost on to the server as well: the sync stores the server's balance
    // minus the cost.
    chargeManager({.coins = playCost, .countFromOldBalance = true});
    if (totalGoldText && manager)
        totalGoldText->text = std::to_string(manager->totalGold);
}

void ControllerKnifeHit::PlayHitAnim()
{
    if (animationHit)
        animationHit->setBool(kHitFlag, true);
    // Keeps the wheel's rotation at the moment of the hit, since the wheel goes on turning while
    // it slows down.
    if (wheelParent)
        hitAngle = wheelParent->localRotation();
    if (hitEffect) {
        // Puts the effect half the knife's height above its position, in world units: a height of
        // 200 at world scale 0.5 gives 50. The offset follows the world's y axis, not the knife's
        // rotation.
        if (knife)
            hitEffect->element().setWorldPosition(knife->worldPosition() + engine::Vec2{0, knife->size().y * 0.5f * knife->worldScale().y});
        hitEffect->play();
    }
    if (hitAudio && soundOn())
        hitAudio->playOneShot(hitAudio->clip);
}

bool ControllerKnifeHit::soundOn() const { return core::Pref::PREF_SETTINGS_MUSIC.read(runtime().prefs()) == 1; }

// The hit is read from the scene tree: a piece counts only while the knife is its direct child, so
// the knife has to be attached to the piece before SlowDownWheel runs.
Piece* ControllerKnifeHit::pieceUnderKnife() const
{
    engine::Element* holder = knife ? knife->parent() : nullptr;
    return holder ? holder->get<Piece>() : nullptr;
}

// Settles the reward while the wheel still turns; the popup later shows the collectedGold worked
// out here. Without a piece the index is -1, the category is None and the gold stays 0.
void ControllerKnifeHit::SlowDownWheel()
{
    Piece* piece = pieceUnderKnife();
    const MultiDimensionalArray* won = piece ? entry(piece->index) : nullptr;
    rewardIndex = piece ? piece->index : -1;
    collectedGold = 0;
    RewardEnum category = won ? won->rewardCategory : RewardEnum::None;
    std::int32_t factor = payoutFactor(category);
    if (factor == 0)
        runtime().log().warning(kNoRewardWarning);
    else
        collectedGold = won->rewardAmount * rewardMultiplier * factor;
    playCategoryEffect(category);
    startRoutine(SlowDown());
}

void ControllerKnifeHit::playCategoryEffect(RewardEnum category)
{
    if (!myVFX)
        return;
    switch (category) {
    case RewardEnum::Gold: myVFX->playCoinSingle(); break;
    case RewardEnum::Gem_1_Red: myVFX->playGemRed(false); break;
    case RewardEnum::Gem_2_Green: myVFX->playGemGreen(false); break;
    case RewardEnum::Gem_3_Blue: myVFX->playGemBlue(false); break;
    case RewardEnum::Gem_4_Purple: myVFX->playGemPurple(false); break;
    case RewardEnum::None: break;
    }
}

// Brakes by lowering the speed that TurnRoutine reads at every fixed step. From 330 with a
// slowDownStep of 10 this takes 33 passes, each followed by a wait of slowDownWait.
engine::Routine ControllerKnifeHit::SlowDown()
{
    while (turningSpeed > 0) {
        turningSpeed -= slowDownStep;
        co_await engine::waitSeconds(slowDownWait);
    }
    // Ends TurnRoutine at its next check; until then it would go on rotating the wheel with
    // whatever speed is left.
    turnWheel = false;
    if (animationHit)
        animationHit->setBool(kHitFlag, false);
    RewardResults();
}

void ControllerKnifeHit::RewardResults()
{
    // With no piece found, the index stored by SlowDownWheel stays in force.
    if (Piece* piece = pieceUnderKnife())
        rewardIndex = piece->index;
    startRoutine(RewardPopup(rewardIndex));
}

engine::Routine ControllerKnifeHit::RewardPopup(int /*rewardIndex*/)
{
    co_await engine::waitSeconds(popupDelay);
    // The amount is written before the panel opens, so the popup does not appear with the last
    // turn's number.
    if (rewardTextPopup)
        rewardTextPopup->text = std::to_string(collectedGold);
    if (popupPanel)
        popupPanel->setActive(true);
    if (myVFX)
        myVFX->playWin();
}

// Works out the payment again from rewardIndex instead of taking collectedGold, so its product
// must stay the same as the one in SlowDownWheel for the popup to match what is paid.
void ControllerKnifeHit::ClaimReward()
{
    const MultiDimensionalArray* won = entry(rewardIndex);
    if (confetiEffect) {
        if (won)
            confetiEffect->setTexture(won->confetiIcon);
        confetiEffect->play();
    }
    if (popupPanel)
        popupPanel->setActive(false);
    std::int32_t factor = payoutFactor(won ? won->rewardCategory : RewardEnum::None);
    if (factor == 0)
        runtime().log().warning(kNoRewardWarning);
    // Nothing won still sets the claim to 0 coins.
    payIntoManager(factor == 0 ? 0 : won->rewardAmount * rewardMultiplier * factor);
    // Cleared after the payment, so a raised multiplier does not carry over into the next turn.
    rewardMultiplier = 1;
    if (hitButton)
        hitButton->interactable = true;
    if (manager)
        manager->startCountUp();
    ResetGame();
}

void ControllerKnifeHit::ResetGame()
{
    // ResetGame can also be run as an operation of its own, so it closes the popup itself even
    // though ClaimReward has already done so.
    if (popupPanel)
        popupPanel->setActive(false);
    if (knife)
        knife->destroy();
    // Cleared before CreateKnife, which can return without making a knife; the reference must not
    // keep naming the destroyed one.
    knife = nullptr;
    turnRunning_ = false;
    // Sets the speed back to 330 after the braking and takes over from a turning routine that is
    // still running.
    startRoutine(TurnRoutine());
    CreateKnife();
}

void ControllerKnifeHit::fields(engine::FieldVisitor& v)
{
    v.field("Rewards", Rewards);
    v.field("useCustomBackgrounds", useCustomBackgrounds);
    v.field("CustomBackgrounds", CustomBackgrounds);
    v.field("rewardCategoryIcons", rewardCategoryIcons);
    v.field("piecePrefab", piecePrefab);
    v.field("knifePrefab", knifePrefab);
    v.field("knifeContainer", knifeContainer);
    v.field("wheelParent", wheelParent);
    v.field("popupPanel", popupPanel);
    v.field("hitButton", hitButton);
    v.field("rewardImagePopup", rewardImagePopup);
    v.field("rewardTextPopup", rewardTextPopup);
    v.field("turnCostText", turnCostText);
    v.field("totalGoldText", totalGoldText);
    v.field("confetiEffect", confetiEffect);
    v.field("confetiCurrency", confetiCurrency);
    v.field("WheelTable", WheelTable);
    v.field("hitEffect", hitEffect);
    v.field("hitAudio", hitAudio);
    v.field("throwAudio", throwAudio);
    // Run-time state, for the driver and the tests to read.
    v.field("turnWheel", turnWheel);
    v.field("turningSpeed", turningSpeed);
    v.field("rewardIndex", rewardIndex);
    v.field("collectedGold", collectedGold);
    v.field("hitAngle", hitAngle);
    contractFields(v);
}

// The lambdas capture this, so the operations may be called only while the component exists.
void ControllerKnifeHit::operations(engine::Operations& ops)
{
    ops.add("HitReward", [this] { HitReward(); });
    ops.add("ClaimReward", [this] { ClaimReward(); });
    ops.add("ResetGame", [this] { ResetGame(); });
    contractOperations(ops);
}

} // namespace HitReward
