#pragma once
// Game 2, the slot machine. Whether a turn wins is decided before the reels move: with probability
// chanceRatio percent the controller picks a slot type by fixed bands and steers all three reels onto
// it; otherwise each reel stops at random and only a chance line-up wins. Either way a win pays the
// prize-table value of the symbol the three rows show, which becomes nextSlotIndex.

#include "engine/Element.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/Text.h"
#include "games/common/TurnController.h"
#include "games/slots/SlotTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace SlotMachine {

class Column;

class ControllerSlotMachine final : public games::TurnController, public games::Registered<ControllerSlotMachine> {
    PILLOWICK_COMPONENT(ControllerSlotMachine)
public:
    using RewardEnum = SlotReward;

    // Scene data.
    std::vector<MultiDimensionalArray> SlotTypes;
    bool showRewardListTable = false;
    engine::Ref<engine::Element> rewardTablePanel;
    std::vector<RewarTable> RewardListTable;
    std::int32_t chanceRatio = 0;
    std::vector<engine::Ref<Column>> rows;
    engine::Ref<engine::Element> popupPanel;
    std::string rewardIconGold;
    std::string rewardIconDiamond;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Text> currentCoinsText;
    engine::Ref<engine::Text> rewardTextPopup;
    engine::Ref<engine::Image> rewardImagePopup;
    engine::Ref<engine::Button> pullButton;
    engine::Ref<engine::Button> pullHandle;
    engine::Ref<engine::ParticleEffect> confetiEffect;
    std::string rewardTextureGold;
    std::string rewardTextureDiamond;

    // Start entry and claim entry.
    void CheckResults();
    void ClaimReward();
    void RewardTableSettings();
    void SelectReward();
    void SpinSlots();
    void ActivatePullButtons();
    void GiveReward();
    [[nodiscard]] engine::Routine RewardPopup(int rewardIndex);

    [[nodiscard]] std::int32_t NextSlotIndex() const { return nextSlotIndex; }
    [[nodiscard]] bool NextSlotSelected() const { return nextSlotSelected; }
    [[nodiscard]] bool GameStarted() const { return gameStarted; }

    void startEntry() override { CheckResults(); }
    void claimEntry() override { ClaimReward(); }
    [[nodiscard]] engine::Element* rewardPopup() const override { return popupPanel.get(); }

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void awake() override;
    // The per-frame check: once all three reels stopped, pay a line-up or end the lost turn.
    void update() override;

private:
    [[nodiscard]] const MultiDimensionalArray* slotType(int index) const;
    [[nodiscard]] bool allReelsStopped() const;

    std::int32_t pullCost = 0;
    static constexpr float seconds = 0.5f;
    std::int32_t nextSlotIndex = 0;
    bool nextSlotSelected = false;
    bool gameStarted = false;
};

} // namespace SlotMachine
