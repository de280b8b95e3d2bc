/*
 * Takes one card at a time through draw, scratch, reveal and claim. The outcome is fixed when the
 * card is made; enableScratch arms isAvaialbe along with the cover's input, update polls the erase
 * meter and disarms the flag as it starts the popup, and ClaimReward pays and then draws the next
 * card. That order matters, since the payment reads the isCardWin which the new draw overwrites.
 */
#include "games/scratch/ControllerLuckyCard.h"

#include "core/Cons.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

void ControllerLuckyCard::awake()
{
    findSceneParts();
    scratchCard = scene().findComponent<engine::ScratchCard>();
    eraseProgress = scene().findComponent<engine::EraseProgress>();
    myMusic = scene().findComponent<shell::myMusic>();
    if (!scratchCard || !eraseProgress)
        runtime().log().warning("The lucky scratch card needs a ScratchCard and an EraseProgress in its scene; "
                                "without them no card can be scratched.");
    if (scratchCard)
        scratchCard->setInputEnabled(false);
    tellManager(core::Cons::GAME_LUCKY_SCRATCH);
}

void ControllerLuckyCard::onEnable()
{
    // Enabling the element again keeps the current card; later cards come from ClaimReward.
    if (firstCardDrawn_)
        return;
    firstCardDrawn_ = true;
    initWinOrLose();
}

void ControllerLuckyCard::initWinOrLose()
{
    isCardWin = runtime().random().value01() < 0.5f;
    if (cardWinGo)
        cardWinGo->setActive(isCardWin);
    if (cardLoseGo)
        cardLoseGo->setActive(!isCardWin);
    if (hitButton)
        hitButton->setActive(true);
    if (scratchCard) {
        scratchCard->setInputEnabled(false);
        scratchCard->clearInstantly();
    }
    // The meter must be back at 0 before enableScratch arms the reveal again: a leftover 0.6 would
    // open the new card unscratched.
    if (eraseProgress)
        eraseProgress->resetProgress();
    if (scratchCard)
        scratchCard->resetSurface();
}

void ControllerLuckyCard::enableScratch()
{
    if (scratchCard)
        scratchCard->setInputEnabled(true);
    if (hitButton)
        hitButton->setActive(false);
    isAvaialbe = true;
}

void ControllerLuckyCard::update()
{
    float now = progress();
    // Exactly 0.5 is not enough, and without a meter progress() stays 0, so the card does not
    // open. Clearing the flag keeps later frames from starting a second popup.
    if (now > 0.5f && isAvaialbe) {
        isAvaialbe = false;
        if (myVFX) {
            if (isCardWin)
                myVFX->playMoney(true);
            else
                myVFX->playSkull();
        }
        startRoutine(RewardPopup());
    }
    new_progress = now;
    bool soundPlaying = myMusic && myMusic->scratch1Audio && myMusic->scratch1Audio->isPlaying();
    // old_progress moves on only while the sound is idle, so a change from 0.10 to 0.12 during
    // playback still differs afterwards and starts the sound once more.
    if (new_progress != old_progress && !soundPlaying) {
        if (myMusic)
            myMusic->scratchlPlay();
        old_progress = new_progress;
    }
}

engine::Routine ControllerLuckyCard::RewardPopup()
{
    co_await engine::waitSeconds(0.8f);
    // A losing card shows 0 coins and still plays the win sound.
    std::int32_t shown = isCardWin ? rewardAmount : 0;
    if (rewardTextPopup)
        rewardTextPopup->text = std::to_string(shown);
    if (!isCardWin && myVFX)
        myVFX->playWin();
    if (rewardImagePopup)
        rewardImagePopup->sprite = coinIcon;
    if (popupPanel)
        popupPanel->setActive(true);
}

void ControllerLuckyCard::ClaimReward()
{
    if (popupPanel)
        popupPanel->setActive(false);
    // The popup shows the plain amount and the multiplier counts here: 50 with a multiplier of 2
    // pays 100.
    payIntoManager(isCardWin ? rewardAmount * rewardMultiplier : 0);
    rewardMultiplier = 1;
    if (hitButton)
        hitButton->setActive(true);
    if (manager)
        manager->startCountUp();
    initWinOrLose();
}

// The prize and the parts looked up in awake are not visited here, so they do not come from scene
// data.
void ControllerLuckyCard::fields(engine::FieldVisitor& v)
{
    v.field("cardWinGo", cardWinGo);
    v.field("cardLoseGo", cardLoseGo);
    v.field("popupPanel", popupPanel);
    v.field("hitButton", hitButton);
    v.field("rewardTextPopup", rewardTextPopup);
    v.field("rewardImagePopup", rewardImagePopup);
    v.field("coinIcon", coinIcon);
    // Run-time state, for the driver and the tests to read.
    v.field("isCardWin", isCardWin);
    v.field("isAvaialbe", isAvaialbe);
    v.field("new_progress", new_progress);
    v.field("old_progress", old_progress);
    contractFields(v);
}

void ControllerLuckyCard::operations(engine::Operations& ops)
{
    ops.add("enableScratch", [this] { enableScratch(); });
    ops.add("ClaimReward", [this] { ClaimReward(); });
    contractOperations(ops);
}
