// A finger reaches the controls where they are drawn: at rest every live control of every game scene
// takes a tap at its centre, and while the reward popup shows (with the win effect over it) its claim
// and double controls take taps and the game below does not. The game bar stays clear of the banner.

#include "GameHarness.h"

#include "core/Pref.h"
#include "core/TurnGame.h"
#include "engine/Element.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScratchCard.h"
#include "games/dropcoin/ControllerDropCoin.h"
#include "games/dropcoin/DropCoinArt.h"
#include "games/slots/ControllerSlotMachine.h"
#include "games/treasure/ControllerTreasureHunt.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/Text.h"
#include "shell/EffectBurst.h"
#include "shell/art/UiArt.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace games_test {
namespace {

// The element a finger on the centre of `control` reaches.
engine::Element* tapTarget(GameHarness& game, const engine::Element& control)
{
    engine::Vec2 centre = control.worldPosition();
    return game.runtime().input().controlAt({centre.x + 360, 640 - centre.y});
}

// The interactable buttons of the subtree of `element` that are shown. The background's tap target
// fills the screen under everything else and takes only the taps nothing above it takes, so it is
// left out (its corners stay open: see the background tests).
void collectLiveControls(engine::Element& element, std::vector<engine::Element*>& controls)
{
    auto* button = element.get<engine::Button>();
    bool background = element.name() == "Backdrop";
    if (button && button->interactable && button->isActiveAndEnabled() && element.activeInHierarchy() && !background)
        controls.push_back(&element);
    for (engine::Element* child : element.children())
        collectLiveControls(*child, controls);
}

std::vector<engine::Element*> liveControls(GameHarness& game)
{
    std::vector<engine::Element*> controls;
    collectLiveControls(game.runtime().scene().root(), controls);
    return controls;
}

class TapReachTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        game.load(GetParam());
        game.frames(1);
    }
    // Plays one turn that wins (the slot turn steered; every wheel turn wins; a treasure key spent on
    // a box; a coin dropped; a scratch card scratched all over, win or lose) up to the popup, stopping
    // while the win effect still shows over it. The turn starts at the game's start entry.
    void winUpToThePopup()
    {
        if (auto* slots = SlotMachine::ControllerSlotMachine::ins())
            slots->chanceRatio = 100;
        if (auto* drop = DropGame::ControllerDropCoin::ins())
            game.seconds(drop->rewardsSpawned() ? 0 : 0.6f); // the coin drops once the slot displays are up
        core::TurnGame* turn = game.manager().gameFor(game.manager().WHICH_GAME);
        ASSERT_NE(turn, nullptr);
        turn->startEntry();
        if (auto* hunt = TreasureHunt::ControllerTreasureHunt::ins())
            hunt->LootboxSelected(0);
        if (auto* card = game.runtime().scene().findComponent<engine::ScratchCard>()) {
            for (float y = 200; y > -200; y -= 40)
                card->scratchBetween({-300, y}, {300, y});
        }
        for (int frame = 0; frame < 600 && !game.element("Overlay/RewardPopup").activeSelf(); ++frame)
            game.frames(1);
        ASSERT_TRUE(game.element("Overlay/RewardPopup").activeSelf());
    }
    GameHarness game;
};

TEST_P(TapReachTest, EveryLiveControlTakesATapAtItsCentre)
{
    std::vector<engine::Element*> controls = liveControls(game);
    EXPECT_GE(controls.size(), 4u);
    for (engine::Element* control : controls)
        EXPECT_EQ(tapTarget(game, *control), control) << control->path() << " under " << (tapTarget(game, *control) ? tapTarget(game, *control)->path() : "nothing");
}

TEST_P(TapReachTest, ThePopupTakesTheTapsWhileTheWinEffectShows)
{
    std::vector<engine::Element*> underneath = liveControls(game);
    winUpToThePopup();
    for (const char* path : {"Overlay/RewardPopup/Card/Claim", "Overlay/RewardPopup/Card/Double"}) {
        engine::Element& control = game.element(path);
        EXPECT_EQ(tapTarget(game, control), &control) << path;
    }
    for (engine::Element* control : underneath)
        EXPECT_NE(tapTarget(game, *control), control) << control->path() << " is reachable through the popup";
}

// The survey opener greets the first two scene starts; a reward won while it is up comes above it, so
// the player claims first and finds the invitation after.
TEST_P(TapReachTest, APopupWonUnderTheSurveyOpenerComesAboveIt)
{
    core::Pref::TIMES_OP_SURV.write(game.prefs, 0);
    game.load(GetParam());
    game.frames(1);
    ASSERT_TRUE(game.element("Overlay/SurveyOpener").activeSelf());
    winUpToThePopup();
    ASSERT_TRUE(game.element("Overlay/SurveyOpener").activeSelf());
    for (const char* path : {"Overlay/RewardPopup/Card/Claim", "Overlay/RewardPopup/Card/Double"}) {
        engine::Element& control = game.element(path);
        EXPECT_EQ(tapTarget(game, control), &control) << path << " under " << (tapTarget(game, control) ? tapTarget(game, control)->path() : "nothing");
    }
}

// Whether a square of `size` centred at `centre` reaches into the glyphs of `amount`.
bool coversAmount(const engine::Element& amount, engine::Vec2 centre, float size)
{
    const engine::Text& text = *amount.get<engine::Text>();
    float glyphTop = amount.worldPosition().y + text.fontSize / 2;
    float halfWidth = 0.3f * text.fontSize * static_cast<float>(text.text.size()); // digits are about 0.6 em wide
    return std::abs(centre.x - amount.worldPosition().x) < halfWidth + size / 2 && centre.y - size / 2 < glyphTop;
}

TEST_P(TapReachTest, TheWinEffectsIconsNeverCoverThePopupsAmount)
{
    winUpToThePopup();
    const engine::Element& amount = game.element("Overlay/RewardPopup/Card/Amount");
    std::vector<shell::EffectBurst*> effects = game.runtime().scene().findComponents<shell::EffectBurst>();
    ASSERT_FALSE(effects.empty());
    // From the moment the popup shows until every effect is over: the popping icon and every flying one.
    for (int frame = 0; frame < 120; ++frame) {
        for (shell::EffectBurst* effect : effects) {
            if (!effect->element().activeInHierarchy())
                continue;
            if (engine::Element* icon = effect->popIcon.get()) {
                float size = std::max(icon->size().x * std::abs(icon->worldScale().x), icon->size().y * std::abs(icon->worldScale().y));
                EXPECT_FALSE(coversAmount(amount, icon->worldPosition(), size)) << icon->path() << ", frame " << frame;
            }
            for (engine::Element* part : effect->element().children()) {
                auto* particles = part->get<engine::ParticleEffect>();
                if (!particles)
                    continue;
                for (const engine::Particle& particle : particles->particles()) {
                    engine::Vec2 at = part->worldPosition() + particle.position;
                    EXPECT_FALSE(coversAmount(amount, at, particle.size)) << part->path() << ", frame " << frame;
                }
            }
        }
        game.frames(1);
    }
}

TEST_P(TapReachTest, GameBarSitsAboveTheBottomBanner)
{
    // The banner fills the bottom 100 points of the screen, drawn by the ad SDK over the scene.
    constexpr float kBannerTop = -640 + 100;
    const engine::Element& bar = game.element("GameBar");
    EXPECT_GE(bar.worldPosition().y - bar.size().y / 2, kBannerTop);
}

// The overlay's round buttons sit at the top corners of the drop coin's board; the arrows at the ends
// of its slide groove must stay in sight beside them, where only the background takes a tap.
TEST(DropCoinGroove, ItsArrowsAreClearOfTheOverlaysControls)
{
    GameHarness game;
    game.load("DropCoin");
    game.frames(1);
    const engine::Element& frame = game.element("Game/Board/Frame");
    engine::Vec2 size{frame.size().x * frame.worldScale().x, frame.size().y * frame.worldScale().y};
    // A point of the board sprite (584 x 752 pixels from its top left) in world units.
    auto onBoard = [&](float x, float y) {
        return engine::Vec2{frame.worldPosition().x + (x / 584 - 0.5f) * size.x, frame.worldPosition().y + (0.5f - y / 752) * size.y};
    };
    DropGame::art::GrooveArrowTips tips = DropGame::art::grooveArrowTips();
    for (float tip : {tips.left, tips.right}) {
        for (engine::Vec2 at : {onBoard(tip, tips.y), onBoard(tip, tips.y - 9), onBoard(tip, tips.y + 9)}) {
            engine::Element* reached = game.runtime().input().controlAt({at.x + 360, 640 - at.y});
            ASSERT_NE(reached, nullptr);
            EXPECT_EQ(reached->name(), "Backdrop") << "the arrow at " << at.x << ", " << at.y << " is under " << reached->path();
        }
    }
}

// The popup's claim and double controls sit on the card's purple face, not across its gold frame.
TEST(RewardPopupCard, ItsControlsLieOnThePanelsFace)
{
    GameHarness game;
    game.load("TurnWheel");
    game.frames(1);
    const engine::Element& card = game.element("Overlay/RewardPopup/Card");
    ASSERT_EQ(card.get<engine::Image>()->sprite, "shell/panel");
    engine::Vec2 centre = card.worldPosition();
    engine::Vec2 size = card.size();
    using shell::art::kPanelFace;
    using shell::art::kPanelSize;
    float left = centre.x - size.x / 2 + kPanelFace.left / kPanelSize.x * size.x;
    float right = centre.x - size.x / 2 + kPanelFace.right / kPanelSize.x * size.x;
    float top = centre.y + size.y / 2 - kPanelFace.top / kPanelSize.y * size.y;
    float bottom = centre.y + size.y / 2 - kPanelFace.bottom / kPanelSize.y * size.y;
    for (const char* path : {"Overlay/RewardPopup/Card/Claim", "Overlay/RewardPopup/Card/Double"}) {
        const engine::Element& control = game.element(path);
        engine::Vec2 at = control.worldPosition();
        engine::Vec2 half{control.size().x / 2, control.size().y / 2};
        EXPECT_GE(at.x - half.x, left) << path;
        EXPECT_LE(at.x + half.x, right) << path;
        EXPECT_LE(at.y + half.y, top) << path;
        EXPECT_GE(at.y - half.y, bottom) << path;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryGame, TapReachTest, ::testing::ValuesIn(gameSceneNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
} // namespace games_test
