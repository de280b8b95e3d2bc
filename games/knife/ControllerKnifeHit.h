#pragma once
// Game 4, the knife hit. A wheel of reward pieces turns at 330 degrees per second; the hit button
// throws the waiting knife straight up, and the knife sticks in whichever piece its tip meets (a
// trigger contact of the physics step), so the reward is decided by when the player presses, with no
// draw. The knife then rides the wheel while it slows down by 40 degrees per second every 0.3 s, down
// to -30 (the wheel turns back for its last 0.3 s); 0.1 s after it stops, the popup shows the piece's
// amount times its category factor. The throw charges 3 coins, and the cost also goes to the server at
// once. A claim puts a fresh random knife in the container and the wheel back to full speed.
//
// A press while a turn runs (knife flying or stuck, popup up) starts nothing. Positions and the
// knife's speed are in the game's units, set by the scale of the element that holds the board.

#include "engine/Element.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/Text.h"
#include "games/common/TurnController.h"
#include "games/knife/KnifeTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace HitReward {

class Piece;

class ControllerKnifeHit final : public games::TurnController, public games::Registered<ControllerKnifeHit> {
    PILLOWICK_COMPONENT(ControllerKnifeHit)
public:
    using RewardEnum = KnifeReward;

    static constexpr std::string_view kNoRewardWarning = "There is no reward for this angle, please check angles";

    // Scene data.
    std::vector<MultiDimensionalArray> Rewards;
    bool useCustomBackgrounds = false;
    std::vector<std::string> CustomBackgrounds;
    std::vector<CategoryIcons> rewardCategoryIcons;
    engine::Ref<engine::Element> piecePrefab;
    std::vector<engine::Ref<engine::Element>> knifePrefab;
    engine::Ref<engine::Element> knifeContainer;
    engine::Ref<engine::Element> wheelParent;
    engine::Ref<engine::Element> popupPanel;
    engine::Ref<engine::Button> hitButton;
    engine::Ref<engine::Image> rewardImagePopup;
    engine::Ref<engine::Text> rewardTextPopup;
    engine::Ref<engine::Text> turnCostText;
    engine::Ref<engine::Text> totalGoldText;
    engine::Ref<engine::ParticleEffect> confetiEffect;
    std::string confetiCurrency;
    engine::Ref<engine::Element> WheelTable;
    // The thud of a knife going in: wood chips where it struck and its sound; the whoosh of a throw.
    engine::Ref<engine::ParticleEffect> hitEffect;
    engine::Ref<engine::AudioSource> hitAudio;
    engine::Ref<engine::AudioSource> throwAudio;

    // Run-time state.
    engine::Ref<engine::Animator> animationHit;
    engine::Ref<engine::Element> knife;
    bool turnWheel = false;
    float turningSpeed = 330;
    std::int32_t rewardIndex = 0;
    std::int32_t collectedGold = 0;
    // The wheel's rotation (degrees) at the moment the knife went in.
    float hitAngle = 0;

    // Start entry, charge step, claim entry.
    void HitReward();
    void ClaimDropCost();
    void ClaimReward();
    void CreateWheel();
    void CreateKnife();
    [[nodiscard]] engine::Routine TurnRoutine();
    void PlayHitAnim();
    void SlowDownWheel();
    [[nodiscard]] engine::Routine SlowDown();
    void RewardResults();
    [[nodiscard]] engine::Routine RewardPopup(int rewardIndex);
    void ResetGame();

    // Whether a throw, its slow-down or its popup is under way.
    [[nodiscard]] bool turnRunning() const { return turnRunning_; }
    [[nodiscard]] std::int32_t cost() const { return playCost; }

    void startEntry() override { HitReward(); }
    void claimEntry() override { ClaimReward(); }
    [[nodiscard]] engine::Element* rewardPopup() const override { return popupPanel.get(); }

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void awake() override;

private:
    [[nodiscard]] const MultiDimensionalArray* entry(int index) const;
    [[nodiscard]] Piece* pieceUnderKnife() const;
    void playCategoryEffect(RewardEnum category);
    // The sound switch, read when a sound would play.
    [[nodiscard]] bool soundOn() const;

    std::int32_t playCost = 3;
    float slowDownStep = 40;
    float slowDownWait = 0.3f;
    float popupDelay = 0.1f;
    bool turnRunning_ = false;
    std::uint64_t turnGeneration_ = 0;
};

} // namespace HitReward
