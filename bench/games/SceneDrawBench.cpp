// What drawing one frame of each game scene costs with SDL's software renderer into a 720 x 1280
// surface in memory (the renderer a window without a GPU gets): at rest, in the middle of a turn and
// with the reward popup up. Each iteration lets one frame of game time pass (not timed), so idle
// animations, particles and the turn move on as on screen, then draws the frame (timed). The scenes are
// the games of core::kGames whose scene data exists.

#include "BenchScene.h"

#include "core/TurnGame.h"
#include "engine/Element.h"
#include "engine/ui/ScratchCard.h"
#include "games/dropcoin/ControllerDropCoin.h"
#include "games/slots/ControllerSlotMachine.h"
#include "games/treasure/ControllerTreasureHunt.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using games_test::GameHarness;

enum class Moment { AtRest, MidTurn, RewardPopup };

constexpr const char* kPopup = "Overlay/RewardPopup";
constexpr int kMidTurnFrames = 20; // a third of a second into the turn: everything that turns is moving

class DrawnScene {
public:
    explicit DrawnScene(const std::string& sceneName)
        : loaded(sceneName)
    {
        game.frames(1);
        game.manager().totalGold = 1000000; // every turn can be paid
    }

    [[nodiscard]] bool popupShows() const
    {
        engine::Element* popup = game.find(kPopup);
        return popup && popup->activeSelf();
    }

    // Starts a turn that wins (the slot turn steered; a treasure key spent on a box; a coin dropped;
    // the scratch card scratched over half of it) and lets it run for `frames`.
    void startTurn(int frames)
    {
        if (popupShows()) {
            game.manager().claimRewardGeneral();
            while (popupShows())
                game.frames(1);
        }
        if (auto* slots = SlotMachine::ControllerSlotMachine::ins())
            slots->chanceRatio = 100;
        if (auto* drop = DropGame::ControllerDropCoin::ins())
            game.seconds(drop->rewardsSpawned() ? 0 : 0.6f);
        if (core::TurnGame* turn = game.manager().gameFor(game.manager().WHICH_GAME))
            turn->startEntry();
        if (auto* hunt = TreasureHunt::ControllerTreasureHunt::ins())
            hunt->LootboxSelected(0);
        if (auto* card = game.runtime().scene().findComponent<engine::ScratchCard>()) {
            for (float y = 200; y > 0; y -= 40)
                card->scratchBetween({-300, y}, {300, y});
        }
        game.frames(frames);
    }

    void reach(Moment moment)
    {
        switch (moment) {
        case Moment::AtRest:
            return;
        case Moment::MidTurn:
            startTurn(kMidTurnFrames);
            return;
        case Moment::RewardPopup:
            startTurn(1);
            if (auto* card = game.runtime().scene().findComponent<engine::ScratchCard>()) {
                for (float y = 0; y > -200; y -= 40)
                    card->scratchBetween({-300, y}, {300, y});
            }
            for (int frame = 0; frame < 1200 && !popupShows(); ++frame)
                game.frames(1);
            return;
        }
    }

    // Whether the scene is still at `moment` (a turn ends; its popup is claimed to start the next).
    [[nodiscard]] bool stillAt(Moment moment) const
    {
        return moment != Moment::MidTurn || !popupShows();
    }

    games_bench::BenchScene loaded;
    GameHarness& game = loaded.game;
};

void drawFrame(benchmark::State& state, const std::string& sceneName, Moment moment)
{
    DrawnScene scene(sceneName);
    auto opened = games_bench::openOffscreen(state, scene.game.sprites);
    if (!opened)
        return;
    frontend::OffscreenRenderer& offscreen = *opened;
    scene.reach(moment);
    if (moment == Moment::RewardPopup && !scene.popupShows()) {
        state.SkipWithError("the reward popup did not come up");
        return;
    }
    offscreen.draw(scene.game.runtime()); // the textures of the moment are made before timing starts
    for (auto _ : state) {
        state.PauseTiming();
        scene.game.frames(1);
        if (!scene.stillAt(moment))
            scene.reach(moment);
        state.ResumeTiming();
        offscreen.draw(scene.game.runtime());
    }
}

void registerScene(const std::string& sceneName)
{
    const std::pair<const char*, Moment> moments[] = {
        {"AtRest", Moment::AtRest}, {"MidTurn", Moment::MidTurn}, {"RewardPopup", Moment::RewardPopup}};
    for (const auto& [label, moment] : moments) {
        benchmark::RegisterBenchmark(("drawFrame/" + sceneName + "/" + label).c_str(),
                                     [sceneName, moment = moment](benchmark::State& state) {
                                         drawFrame(state, sceneName, moment);
                                     })
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    for (const std::string& sceneName : games_test::gameSceneNames())
        registerScene(sceneName);
    return games_bench::runRegisteredBenchmarks(argc, argv);
}
