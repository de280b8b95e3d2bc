/*
 * Runs one turn of the fortune wheel from button press to payout. TurnWheel charges the cost,
 * fixes the stop angle and starts TurnRoutine, which rotates the wheel step by step and then has
 * GiveAwardByAngle turn the angle back into a piece index. RewardPopup shows the priced amount,
 * and ClaimReward pays it and frees the button for the next turn. The result is thus settled
 * before the wheel moves, and rewardIndex carries it from the award to the claim.
 */
#include "games/wheel/ControllerTurnWheel.h"

#include "core/Cons.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "games/common/TableEntry.h"
#include "games/common/WheelPieces.h"
#include "games/wheel/PieceObject.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace FortuneWheel {

void ControllerTurnWheel::awake()
{
    // Comes before CreateWheel, because PieceObject::SetValues reaches this controller through
    // ins() and does nothing when that is null.
    registerAs(*this);
    findSceneParts();
    if (turnCostText)
        turnCostText->text = std::to_string(turnCost);
    CreateWheel();
    tellManager(core::Cons::GAME_TURN_WHEEL);
}

// Callers test the result for null, which stands for no such entry.
const PieceFeatures* ControllerTurnWheel::piece(int index) const
{
    return games::entryAt(PiecesOfWheel, index);
}

void ControllerTurnWheel::CreateWheel()
{
    if (!piecePrefab || !wheelParent) {
        runtime().log().warning("The fortune wheel has no piece template or wheel element; set piecePrefab and "
                                "wheelParent in the scene data.");
        return;
    }
    std::vector<engine::Element*> pieces = games::placeWheelPieces(scene(), *piecePrefab, *wheelParent, PiecesOfWheel.size());
    // The copy's position becomes its entry index. SetValues also stores the category's icon in
    // the entry, and the header in TurnWheel and the Stopper read it from there.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (auto* pieceObject = pieces[i]->get<PieceObject>())
            pieceObject->SetValues(static_cast<int>(i));
    }
}

void ControllerTurnWheel::TurnWheel()
{
    // Stays off until ClaimReward, so the button cannot start a second routine that would share
    // this turn's timer and angles.
    if (turnButton)
        turnButton->interactable = false;
    ClaimTurnCost();
    auto& random = runtime().random();
    randomChange = random.intInclusive(0, 2);
    currentLerpRotationTime = 0;
    // The Stopper fills the header when a pin enters it, so on the first turn the header is given
    // the resting piece here and switched on.
    if (firstSpin) {
        // Piece 6 stands under the pointer at rest.
        if (const PieceFeatures* resting = piece(6)) {
            if (rewardImageHeader) {
                rewardImageHeader->sprite = resting->rewardIcon;
                rewardImageHeader->element().setActive(true);
            }
            if (rewardTextHeader) {
                rewardTextHeader->text = std::to_string(resting->rewardAmount);
                rewardTextHeader->element().setActive(true);
            }
        }
        firstSpin = false;
    }
    int fullTurns = random.intInclusive(5, 7);
    int target = controlResultReward ? GetRewardIndex()
                                     : random.intInclusive(0, static_cast<int>(sectorsAngles.size()) - 1);
    // GetRewardIndex counts through PiecesOfWheel, which may be longer than the eight angles; the
    // clamp keeps the subscript valid.
    target = std::clamp(target, 0, static_cast<int>(sectorsAngles.size()) - 1);
    // An absolute angle, not an offset from startAngle. Target 2 with five turns gives -180 - 1800
    // = -1980.
    finalAngle = sectorsAngles[static_cast<std::size_t>(target)] - 360.0f * static_cast<float>(fullTurns);
    // Must be set before the routine starts, since its loop runs only while this is true.
    isStarted = true;
    startRoutine(TurnRoutine());
}

void ControllerTurnWheel::ClaimTurnCost()
{
    chargeManager({.coins = turnCost, .countFromOldBalance = true});
}

int ControllerTurnWheel::GetRewardIndex()
{
    // Takes the first entry whose chance is not below the draw, so the chances must rise along the
    // list: an entry no higher than an earlier one is never reached. With 10, 30, 100 a draw of 10
    // picks entry 0 and 11 picks entry 1. If no entry matches, the previous index is returned and
    // rewardSelected stays false.
    int draw = runtime().random().intInclusive(0, 99);
    rewardSelected = false;
    for (std::size_t i = 0; i < PiecesOfWheel.size(); ++i) {
        if (draw <= PiecesOfWheel[i].rewardChance) {
            selectedRewardIndex = static_cast<std::int32_t>(i);
            rewardSelected = true;
            break;
        }
    }
    return selectedRewardIndex;
}

engine::Routine ControllerTurnWheel::TurnRoutine()
{
    while (isStarted) {
        float t = currentLerpRotationTime / maxLerpRotationTime;
        // Value 0 starts fast and slows down; 1 and 2 start and end gently. Halfway through, at t
        // = 0.5, the first has covered 0.75 of the way and the other 0.5.
        float eased = randomChange == 0 ? 1 - (1 - t) * (1 - t) : t * t * t * (t * (6 * t - 15) + 10);
        eased = std::clamp(eased, 0.0f, 1.0f);
        if (wheelParent)
            wheelParent->setLocalRotation(startAngle + (finalAngle - startAngle) * eased);
        // Adds the fixed step because the routine resumes once per fixed step; the two must change
        // together or the turn's length changes.
        currentLerpRotationTime += runtime().clock().fixedDeltaTime;
        if (currentLerpRotationTime > maxLerpRotationTime) {
            currentLerpRotationTime = maxLerpRotationTime;
            isStarted = false;
            // Taken from finalAngle, not from the drawn rotation, so the lookup gets an exact
            // multiple of 45. fmod keeps the sign: -1980 becomes -180, and piece 6 at -2160
            // becomes 0. It must be set before GiveAwardByAngle, which reads it.
            startAngle = std::fmod(finalAngle, 360.0f);
            GiveAwardByAngle();
        }
        co_await engine::nextFixedStep();
    }
}

void ControllerTurnWheel::GiveAwardByAngle()
{
    struct Award {
        int angle;
        int index;
        std::int32_t price;
    };
    // Rows pair a stop angle with a piece position and that position's price. They must agree with
    // sectorsAngles and with the order of PiecesOfWheel. An angle found in no row opens no popup
    // and leaves rewardIndex as it was.
    const Award awards[] = {
        {-90, 0, gem_4_price}, {-135, 1, energy_price}, {-180, 2, money_price}, {-225, 3, gem_2_price},
        {-270, 4, gem_3_price}, {-315, 5, gem_1_price}, {-360, 6, star_price}, {0, 6, star_price},
        {-45, 7, heart_price},
    };
    int angle = static_cast<int>(startAngle);
    for (const Award& award : awards) {
        if (award.angle != angle)
            continue;
        rewardIndex = award.index;
        startRoutine(RewardPopup(rewardIndex));
        const PieceFeatures* won = piece(rewardIndex);
        // The popup routine reads this only after its wait, so setting it after the start is in
        // time. An amount of 10 on piece 2 with multiplier 1 gives 10 * 50 = 500.
        collectedGold = rewardMultiplier * (won ? won->rewardAmount : 0) * award.price;
        if (!myVFX)
            return;
        // Chosen by position, not by category, so reordering the pieces means reordering these
        // cases.
        switch (rewardIndex) {
        case 0: myVFX->playGemPurple(true); break;
        case 1: myVFX->playElectic(); break;
        case 2: myVFX->playMoney(true); break;
        case 3: myVFX->playGemGreen(true); break;
        case 4: myVFX->playGemBlue(true); break;
        case 5: myVFX->playGemRed(true); break;
        case 6: myVFX->playStars(); break;
        default: myVFX->playHeart(); break;
        }
        return;
    }
}

engine::Routine ControllerTurnWheel::RewardPopup(int /*rewardIndex*/)
{
    co_await engine::waitSeconds(0.1f);
    if (rewardTextPopup)
        rewardTextPopup->text = std::to_string(collectedGold);
    if (popupPanel)
        popupPanel->setActive(true);
}

void ControllerTurnWheel::ClaimReward()
{
    const PieceFeatures* won = piece(rewardIndex);
    if (confetiEffect) {
        if (won)
            confetiEffect->setTexture(won->confetiIcon);
        confetiEffect->play();
    }
    if (popupPanel)
        popupPanel->setActive(false);
    std::int32_t factor = 0;
    // A missing piece counts as None and leaves the factor at 0, which also keeps the payment
    // below from dereferencing a null piece.
    switch (won ? won->rewardCategory : RewardEnum::None) {
    case RewardEnum::Gold: factor = 1; break;
    case RewardEnum::Life: factor = heart_price; break;
    case RewardEnum::Energy: factor = energy_price; break;
    case RewardEnum::Gem1: factor = gem_1_price; break;
    case RewardEnum::Gem2: factor = gem_2_price; break;
    case RewardEnum::Gem3: factor = gem_3_price; break;
    case RewardEnum::Gem4: factor = gem_4_price; break;
    case RewardEnum::Star: factor = star_price; break;
    case RewardEnum::Money: factor = money_price; break;
    case RewardEnum::None: break;
    }
    if (factor == 0)
        runtime().log().warning("There is no reward for this angle, please check angles");
    // Nothing won still sets the claim to 0 coins.
    payIntoManager(factor == 0 ? 0 : won->rewardAmount * rewardMultiplier * factor);
    // Reset only after the payment has used it, so a raised multiplier counts for one claim.
    rewardMultiplier = 1;
    if (turnButton)
        turnButton->interactable = true;
    if (manager)
        manager->startCountUp();
}

// Prices, turn cost and turn duration are not visited, so scene data cannot set them and they keep
// the header's values.
void ControllerTurnWheel::fields(engine::FieldVisitor& v)
{
    v.field("PiecesOfWheel", PiecesOfWheel);
    v.field("wheelParent", wheelParent);
    v.field("piecePrefab", piecePrefab);
    v.field("CustomBackgrounds", CustomBackgrounds);
    v.field("categoryIcons", categoryIcons);
    v.field("controlResultReward", controlResultReward);
    v.field("useCustomBackgrounds", useCustomBackgrounds);
    v.field("popupPanel", popupPanel);
    v.field("turnButton", turnButton);
    v.field("rewardImageHeader", rewardImageHeader);
    v.field("rewardTextHeader", rewardTextHeader);
    v.field("rewardImagePopup", rewardImagePopup);
    v.field("rewardTextPopup", rewardTextPopup);
    v.field("turnCostText", turnCostText);
    v.field("confetiEffect", confetiEffect);
    // Run-time state, for the driver and the tests to read.
    v.field("startAngle", startAngle);
    v.field("finalAngle", finalAngle);
    v.field("currentLerpRotationTime", currentLerpRotationTime);
    v.field("rewardIndex", rewardIndex);
    v.field("collectedGold", collectedGold);
    v.field("randomChange", randomChange);
    v.field("selectedRewardIndex", selectedRewardIndex);
    v.field("isStarted", isStarted);
    contractFields(v);
}

void ControllerTurnWheel::operations(engine::Operations& ops)
{
    ops.add("TurnWheel", [this] { TurnWheel(); });
    ops.add("ClaimReward", [this] { ClaimReward(); });
    contractOperations(ops);
}

} // namespace FortuneWheel
