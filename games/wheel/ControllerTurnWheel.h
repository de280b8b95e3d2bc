#pragma once
// Game 1, the fortune wheel. A turn picks the target piece first (uniformly, or by the entries'
// cumulative chances when controlResultReward is set), then turns the wheel five to seven full turns
// towards decreasing angles, easing over five seconds, so that it stops with the target under the
// pointer. The stop angle, reduced modulo 360, is where the next turn starts and what the award
// lookup reads. The popup prices the amount by the piece's position; the claim prices it by the
// piece's category (the scene data keeps the two in agreement).

#include "engine/Element.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/Text.h"
#include "games/common/TurnController.h"
#include "games/wheel/WheelTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace FortuneWheel {

class ControllerTurnWheel final : public games::TurnController, public games::Registered<ControllerTurnWheel> {
    PILLOWICK_COMPONENT(ControllerTurnWheel)
public:
    using RewardEnum = WheelReward;

    // Scene data.
    std::vector<PieceFeatures> PiecesOfWheel;
    engine::Ref<engine::Element> wheelParent;
    engine::Ref<engine::Element> piecePrefab;
    std::vector<std::string> CustomBackgrounds;
    std::vector<CategoryIcons> categoryIcons;
    bool controlResultReward = false;
    bool useCustomBackgrounds = false;
    engine::Ref<engine::Element> popupPanel;
    engine::Ref<engine::Button> turnButton;
    engine::Ref<engine::Image> rewardImageHeader;
    engine::Ref<engine::Text> rewardTextHeader;
    engine::Ref<engine::Image> rewardImagePopup;
    engine::Ref<engine::Text> rewardTextPopup;
    engine::Ref<engine::Text> turnCostText;
    engine::Ref<engine::ParticleEffect> confetiEffect;

    // Run-time state.
    float startAngle = 0;
    float finalAngle = 0;
    float currentLerpRotationTime = 0;
    std::int32_t rewardIndex = 0;
    std::int32_t collectedGold = 0;
    std::int32_t randomChange = 0;
    std::int32_t selectedRewardIndex = 0;
    bool isStarted = false;
    bool rewardSelected = false;

    // Start entry, charge step, claim entry.
    void TurnWheel();
    void ClaimTurnCost();
    void ClaimReward();
    void CreateWheel();
    [[nodiscard]] int GetRewardIndex();
    [[nodiscard]] engine::Routine TurnRoutine();
    void GiveAwardByAngle();
    [[nodiscard]] engine::Routine RewardPopup(int rewardIndex);

    [[nodiscard]] bool isFirstSpin() const { return firstSpin; }
    [[nodiscard]] const std::array<float, 8>& angles() const { return sectorsAngles; }

    void startEntry() override { TurnWheel(); }
    void claimEntry() override { ClaimReward(); }
    [[nodiscard]] engine::Element* rewardPopup() const override { return popupPanel.get(); }

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void awake() override;

private:
    [[nodiscard]] const PieceFeatures* piece(int index) const;

    std::int32_t turnCost = 0;
    std::array<float, 8> sectorsAngles{-90, -135, -180, -225, -270, -315, -360, -45};
    float maxLerpRotationTime = 5.0f;
    std::int32_t star_price = 20;
    std::int32_t money_price = 50;
    std::int32_t energy_price = 15;
    std::int32_t heart_price = 6;
    std::int32_t gem_1_price = 2;
    std::int32_t gem_2_price = 3;
    std::int32_t gem_3_price = 4;
    std::int32_t gem_4_price = 5;
    bool firstSpin = true;
};

} // namespace FortuneWheel
