// The game table: each stored game id finds its scene and controller class, and an id that is no game
// finds nothing (a stale "which_game" loads no scene, a claim outside the games calls no controller).

#include "core/GameTable.h"

#include <gtest/gtest.h>

namespace {

TEST(GameTable, EveryGameIdFindsItsSceneAndController)
{
    struct Case {
        std::int32_t id;
        std::string_view scene;
        std::string_view controller;
    };
    const Case cases[] = {
        {core::Cons::GAME_TURN_WHEEL, "TurnWheel", "ControllerTurnWheel"},
        {core::Cons::GAME_SLOT_MACHINE, "SlotMachine", "ControllerSlotMachine"},
        {core::Cons::GAME_DROP_COIN, "DropCoin", "ControllerDropCoin"},
        {core::Cons::GAME_KNIFE_HIT, "KnifeHit", "ControllerKnifeHit"},
        {core::Cons::GAME_CLAW_MACHINE, "ClawMachine", "ControllerClawMachine"},
        {core::Cons::GAME_TREASURE_HUNT, "TreasureHunt", "ControllerTreasureHunt"},
        {core::Cons::GAME_LUCKY_SCRATCH, "LuckyScratch", "ControllerLuckyCard"},
    };
    for (const Case& game : cases) {
        const core::GameInfo* info = core::gameInfo(game.id);
        ASSERT_NE(info, nullptr) << game.id;
        EXPECT_EQ(core::gameNumber(info->id), game.id);
        EXPECT_EQ(info->sceneName, game.scene);
        EXPECT_EQ(core::sceneNameOfGame(game.id), game.scene);
        EXPECT_EQ(info->controllerClass, game.controller);
    }
    for (std::int32_t notAGame : {0, -1, 8, 11}) {
        EXPECT_EQ(core::gameInfo(notAGame), nullptr) << notAGame;
        EXPECT_TRUE(core::sceneNameOfGame(notAGame).empty()) << notAGame;
    }
}

} // namespace
