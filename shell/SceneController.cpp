/*
 * Moves the player between games and remembers the one on show. Each click handler hands its game
 * id to switchTo, which loads that game's scene; the stored id is not touched there but by start,
 * in the scene that then opens. Both sides rest on the Manager that start finds, whose WHICH_GAME
 * says which game is on show.
 */
#include "shell/SceneController.h"

#include "core/Cons.h"
#include "core/Pref.h"
#include "engine/Runtime.h"
#include "platform/Prefs.h"
#include "core/GameTable.h"

#include <string>

namespace shell {

// Without a Manager, or with an id gameInfo has no entry for, the stored game stays as it was.
void SceneController::start()
{
    manager = scene().findComponent<core::Manager>();
    // The game shown is the one the next launch opens; written here, once its scene has loaded, so a
    // scene that fails to load is never remembered.
    if (!manager || !core::gameInfo(manager->WHICH_GAME))
        return;
    auto& prefs = runtime().prefs();
    // The write and save run only when the id differs, so starting the same game's scene again
    // costs no save.
    if (core::Pref::PREF_WHICH_GAME.read(prefs) != manager->WHICH_GAME) {
        core::Pref::PREF_WHICH_GAME.write(prefs, manager->WHICH_GAME);
        (void)prefs.save();
    }
}

void SceneController::switchTo(std::int32_t gameId)
{
    // With no Manager the test is false and the scene is loaded, even if it is the one on show.
    if (manager && manager->WHICH_GAME == gameId)
        return;
    runtime().loadScene(std::string(core::sceneNameOfGame(gameId)));
}

void SceneController::click_blue_spin_wheel() { switchTo(core::Cons::GAME_TURN_WHEEL); }
void SceneController::click_purple_slot_machine() { switchTo(core::Cons::GAME_SLOT_MACHINE); }
void SceneController::click_yellow_drop_coin() { switchTo(core::Cons::GAME_DROP_COIN); }
void SceneController::click_pink_knife_hit() { switchTo(core::Cons::GAME_KNIFE_HIT); }
void SceneController::click_red_claw_machine() { switchTo(core::Cons::GAME_CLAW_MACHINE); }
void SceneController::click_green_treasure() { switchTo(core::Cons::GAME_TREASURE_HUNT); }
void SceneController::click_lucky_scratch() { switchTo(core::Cons::GAME_LUCKY_SCRATCH); }

void SceneController::fields(engine::FieldVisitor& v)
{
    v.field("manager", manager);
    v.field("loading", loading);
}

void SceneController::operations(engine::Operations& ops)
{
    ops.add("click_blue_spin_wheel", [this] { click_blue_spin_wheel(); });
    ops.add("click_purple_slot_machine", [this] { click_purple_slot_machine(); });
    ops.add("click_yellow_drop_coin", [this] { click_yellow_drop_coin(); });
    ops.add("click_pink_knife_hit", [this] { click_pink_knife_hit(); });
    ops.add("click_red_claw_machine", [this] { click_red_claw_machine(); });
    ops.add("click_green_treasure", [this] { click_green_treasure(); });
    ops.add("click_lucky_scratch", [this] { click_lucky_scratch(); });
}

} // namespace shell
