#pragma once
// Game 7, the lucky scratch card. Each card is a win or a loss, drawn with equal chance when the card
// is made, before anyone scratches; the face for it lies under a scratchable cover (engine::ScratchCard)
// whose erase meter (engine::EraseProgress) the controller reads every frame. A pass through the
// interstitial gate switches scratching on (enableScratch); once more than half of the cover is gone
// the card reveals itself, once: a win pays a fixed 50 coins, a loss 0, each through the reward popup
// 0.8 s later. The claim draws the next card at once, covered, with scratching off until the next pass
// through the gate. This controller does not register an `ins`, has no play cost and no reward table,
// and, unlike the other games' controllers, lives in no namespace of its own.

#include "engine/Element.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/EraseProgress.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScratchCard.h"
#include "engine/ui/Text.h"
#include "games/common/TurnController.h"
#include "shell/myMusic.h"

#include <cstdint>
#include <string>

class ControllerLuckyCard final : public games::TurnController {
    PILLOWICK_COMPONENT(ControllerLuckyCard)
public:
    // Scene data.
    engine::Ref<engine::Element> cardWinGo;
    engine::Ref<engine::Element> cardLoseGo;
    engine::Ref<engine::Element> popupPanel;
    engine::Ref<engine::Element> hitButton;
    engine::Ref<engine::Text> rewardTextPopup;
    engine::Ref<engine::Image> rewardImagePopup;
    std::string coinIcon;

    // Run-time state; the card, its meter and the sound player are looked up at creation.
    bool isCardWin = false;
    bool isAvaialbe = true;
    float new_progress = 0;
    float old_progress = 0;
    engine::Ref<engine::ScratchCard> scratchCard;
    engine::Ref<engine::EraseProgress> eraseProgress;
    engine::Ref<shell::myMusic> myMusic;

    // A new card: win or lose, covered, scratching off.
    void initWinOrLose();
    // Start entry: scratching on.
    void enableScratch();
    void ClaimReward();
    [[nodiscard]] engine::Routine RewardPopup();

    [[nodiscard]] std::int32_t prize() const { return rewardAmount; }

    void startEntry() override { enableScratch(); }
    void claimEntry() override { ClaimReward(); }
    [[nodiscard]] engine::Element* rewardPopup() const override { return popupPanel.get(); }

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void awake() override;
    void onEnable() override;
    void update() override;

private:
    [[nodiscard]] float progress() const { return eraseProgress ? eraseProgress->progress() : 0.0f; }

    std::int32_t rewardAmount = 50;
    bool firstCardDrawn_ = false;
};
