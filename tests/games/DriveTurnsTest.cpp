// One full turn of each game, claimed and then doubled through a rewarded ad, played through the
// automation driver against the reference server on loopback; at the end the server holds the
// balance the game shows.

#include "DriverSession.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <unistd.h>

namespace games_test {
namespace {

using nlohmann::json;
// The game runs under this id and the admin query asks for the same one, so both balances belong
// to one account.
constexpr const char* kDevice = "0123456789abcdef";

// Gives each test its own server process, database and game process. The server must come up
// first, because the game is started with the address the server prints. A failed assertion in
// SetUp skips the test body, but TearDown still runs.
class DriveTurnsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running side by side apart. Tests within one program
        // share the name, so whatever a failed test left there is removed before the folder is
        // used again.
        folder = std::filesystem::temp_directory_path() / ("pillowick-drive-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "data");
        // Port 0 lets the system pick a free port, which is then known only from the line the
        // server prints.
        server = std::make_unique<ChildProcess>(
            PILLOWICK_SERVER_BINARY,
            std::vector<std::string>{"serve", "--db", (folder / "server.db").string(), "--host", "127.0.0.1", "--port", "0"},
            folder / "server.err");
        ASSERT_TRUE(server->started());
        auto first = server->readLine(std::chrono::seconds(15));
        ASSERT_TRUE(first) << "the server did not say where it listens";
        std::smatch match;
        ASSERT_TRUE(std::regex_search(*first, match, std::regex("listening on (http://[^ ]+)"))) << *first;
        url = match[1];
        game = std::make_unique<DriverSession>(
            PILLOWICK_GAME_BINARY,
            std::vector<std::string>{"--headless", "--drive", "--server-url", url, "--connectivity-url", url + "/ping",
                                     "--data-dir", (folder / "data").string(), "--device-id", kDevice, "--seed", "7"},
            folder / "game.err");
        ASSERT_TRUE(game->started());
    }

    void TearDown() override
    {
        // Either pointer is still null if SetUp stopped early. The game goes before the server, so
        // it does not lose its server while still running.
        if (game)
            game->quit();
        if (server)
            server->stop();
        // After a failure the folder stays, with the database and both error logs to look into.
        // The error code keeps a failed removal from throwing out of TearDown.
        std::error_code ignored;
        if (!HasFailure())
            std::filesystem::remove_all(folder, ignored);
    }

    json run(const json& command)
    {
        // An answer without "ok" counts as refused. The check is not fatal, since a fatal gtest
        // assertion cannot be used in a function that returns a value, so the caller still gets
        // the answer and goes on.
        json answer = game->send(command);
        EXPECT_EQ(answer.value("ok", false), true) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    void advance(double seconds) { run({{"cmd", "advance"}, {"seconds", seconds}}); }
    void settle() { run({{"cmd", "settle"}, {"timeout", 10}}); }
    void tap(const std::string& target) { run({{"cmd", "tap"}, {"target", target}}); }
    json get(const std::string& target) { return run({{"cmd", "get"}, {"target", target}}); }
    // Lets the server exchanges finish and the balance label count up.
    void syncAndCount()
    {
        // Settling and advancing alternate, so an exchange that starts during one advance is
        // waited for by the next settle. The three rounds advance the game by 1.8 seconds in all.
        for (int i = 0; i < 3; ++i) {
            settle();
            advance(0.6);
        }
    }
    // An answer without text becomes -1, which the tests' checks for a balance of at least 0
    // catch.
    int shownBalance() { return std::stoi(get("Manager.totalGoldText").value("text", "-1")); }
    std::string sceneName() { return run({{"cmd", "scene"}}).value("name", ""); }

    // The server's balance of the test device, from its operator command line.
    int serverBalance()
    {
        // A second run of the server binary reads the same database file while the server is still
        // serving from it.
        ChildProcess admin(PILLOWICK_SERVER_BINARY,
                           {"admin", "--db", (folder / "server.db").string(), "account", kDevice}, folder / "admin.err");
        std::string text;
        // Reads until the output ends or no line comes for ten seconds. The line breaks are
        // dropped, which JSON allows between its tokens.
        while (auto line = admin.readLine(std::chrono::seconds(10)))
            text += *line;
        // Parsing without exceptions turns bad output into a discarded value. That and a missing
        // "coins" both give -1, which cannot equal a starting balance already checked to be at
        // least 0.
        json account = json::parse(text, nullptr, false);
        if (account.is_discarded() || !account.contains("coins"))
            return -1;
        // The amount is accepted both as a JSON number and as a string of digits.
        const json& coins = account["coins"];
        return coins.is_string() ? std::stoi(coins.get<std::string>()) : coins.get<int>();
    }

    // Plays turns until one shows the reward popup; returns the amount it shows. `play`, when given,
    // is the player's part of a turn once the interstitial has closed (a box opened with the key).
    int playUntilPopup(const std::string& controller, double turnSeconds, int attempts, const std::function<void()>& play)
    {
        for (int attempt = 0; attempt < attempts; ++attempt) {
            // This tap starts the turn. If no popup is active once the turn time has passed, the
            // turn counts as lost and the next attempt taps again.
            tap("myYodo.playInterstitial");
            if (play) {
                advance(0.1);
                play();
            }
            advance(turnSeconds);
            if (get(controller + ".popupPanel").value("active", false))
                return std::stoi(get(controller + ".rewardTextPopup").value("text", "-1"));
        }
        // FAIL() would need a void function, so the failure is recorded here and 0 returned, which
        // the callers' checks for a positive reward then reject.
        ADD_FAILURE() << "no winning turn in " << attempts << " turns";
        return 0;
    }

    // One turn claimed, one doubled; the shown balance follows and the server holds it.
    void claimAndDouble(const std::string& controller, double turnSeconds, int attempts,
                        const std::function<void()>& play = {})
    {
        // The starting balance must be settled before it is read, because all later sums build on
        // it. Lost turns are expected to leave it unchanged, so only the two rewards are added.
        syncAndCount();
        int balance = shownBalance();
        ASSERT_GE(balance, 0);
        EXPECT_EQ(serverBalance(), balance);

        int single = playUntilPopup(controller, turnSeconds, attempts, play);
        ASSERT_GT(single, 0);
        tap("Manager.claimRewardGeneral");
        syncAndCount();
        // The fallback is true here but false where a popup is awaited, so an answer without
        // "active" fails the check in both places.
        EXPECT_FALSE(get(controller + ".popupPanel").value("active", true));
        EXPECT_EQ(shownBalance(), balance + single);
        balance += single;

        int doubled = playUntilPopup(controller, turnSeconds, attempts, play);
        ASSERT_GT(doubled, 0);
        tap("myYodo.playVideo");
        advance(0.2);
        syncAndCount();
        EXPECT_FALSE(get(controller + ".popupPanel").value("active", true));
        // The popup amount was read before the video, so it is the undoubled reward. Starting from
        // 50, a claimed 20 gives 70 and a doubled 30 then gives 130.
        EXPECT_EQ(shownBalance(), balance + 2 * doubled);
        balance += 2 * doubled;
        EXPECT_EQ(serverBalance(), balance) << "the server holds the balance the game shows";
    }

    std::filesystem::path folder;
    std::string url;
    std::unique_ptr<ChildProcess> server;
    std::unique_ptr<DriverSession> game;
};

TEST_F(DriveTurnsTest, WheelThenSlotsClaimedAndDoubledEndOnTheServersBalance)
{
    run({{"cmd", "ads"}, {"interstitial_loaded", true}, {"rewarded_loaded", true}, {"rewarded_outcome", "earned"}});
    advance(2.5); // the start-up scene forwards to the last chosen game, on a fresh install the wheel
    ASSERT_EQ(sceneName(), "TurnWheel");
    // With one attempt allowed, each wheel turn has to show a popup within its 5.6 seconds.
    claimAndDouble("ControllerTurnWheel", 5.6, 1);

    tap("SceneController.click_purple_slot_machine");
    advance(0.5);
    ASSERT_EQ(sceneName(), "SlotMachine");
    // Slots can lose, so up to 40 spins are allowed for each of the two wins. The starting balance
    // is read afresh and so includes the wheel's rewards.
    claimAndDouble("ControllerSlotMachine", 4.8, 40);
}

TEST_F(DriveTurnsTest, WithMusicOffAClaimShowsTheCoinSpillAndNoSoundPlays)
{
    run({{"cmd", "ads"}, {"interstitial_loaded", true}, {"rewarded_loaded", true}, {"rewarded_outcome", "earned"}});
    advance(2.5);
    ASSERT_EQ(sceneName(), "TurnWheel");
    syncAndCount();
    // Plays a winning turn, claims it with the music switch set as given, and returns the sounds
    // reported for the claim.
    auto claimedSounds = [&](int musicSwitch) {
        EXPECT_GT(playUntilPopup("ControllerTurnWheel", 5.6, 1, {}), 0);
        // The switch is set after the turn and before the claim. The first sound report is thrown
        // away, since the one returned at the end is meant to cover the claim and not the turn
        // before it.
        run({{"cmd", "set_pref"}, {"key", "music"}, {"type", "int"}, {"value", musicSwitch}});
        (void)run({{"cmd", "sounds"}});
        tap("Manager.claimRewardGeneral");
        // Checked before time advances, so the spill has to be active as soon as the claim is
        // tapped, whatever the music switch says.
        EXPECT_TRUE(get("myVFX.vfx_coins_top").value("active", false)) << "the coin spill shows";
        advance(0.5);
        return run({{"cmd", "sounds"}})["sounds"];
    };
    json silent = claimedSounds(0);
    // A missing "sounds" entry would be null, which differs from an empty array, so it cannot pass
    // for silence.
    EXPECT_EQ(silent, json::array()) << silent.dump();
    json heard = claimedSounds(1);
    std::vector<std::string> sources;
    for (const json& clip : heard)
        sources.push_back(clip.value("source", ""));
    // Both clips must be among those heard; their order and any further clips do not matter.
    EXPECT_NE(std::find(sources.begin(), sources.end(), "myMusic.buttonAudio"), sources.end()) << heard.dump();
    EXPECT_NE(std::find(sources.begin(), sources.end(), "myVFX.audio_coin_spil"), sources.end()) << heard.dump();
}

TEST_F(DriveTurnsTest, TreasureBoardsClaimedAndDoubledEndOnTheServersBalance)
{
    run({{"cmd", "ads"}, {"interstitial_loaded", true}, {"rewarded_loaded", true}, {"rewarded_outcome", "earned"}});
    advance(2.5);
    tap("SceneController.click_green_treasure");
    advance(0.5);
    ASSERT_EQ(sceneName(), "TreasureHunt");
    // The interstitial's key opens the box hiding reward 7 (100 gold), wherever this board dealt it.
    claimAndDouble("ControllerTreasureHunt", 2.2, 1, [this] {
        // The fields are fetched again on each turn, because the board may have been dealt anew.
        // If entry 7 of LootboxIndex is 3, the box tapped is "LootboxSelected:3".
        json fields = run({{"cmd", "fields"}, {"component", "ControllerTreasureHunt"}})["fields"];
        EXPECT_EQ(fields["keyCount"], 1);
        tap("ControllerTreasureHunt.LootboxSelected:" + std::to_string(fields["LootboxIndex"][7].get<int>()));
    });
}

TEST_F(DriveTurnsTest, KnifeThrowsChargeTheServerAtOnceAndClaimsEndOnItsBalance)
{
    // No interstitial is set up here, since a throw goes ahead without one.
    run({{"cmd", "ads"}, {"rewarded_loaded", true}, {"rewarded_outcome", "earned"}});
    advance(2.5);
    tap("SceneController.click_pink_knife_hit");
    advance(0.5);
    ASSERT_EQ(sceneName(), "KnifeHit");
    syncAndCount();
    int balance = shownBalance();
    ASSERT_GE(balance, 0);
    EXPECT_EQ(serverBalance(), balance);

    // The hit button throws without an interstitial; the cost is on the server before the popup.
    tap("ControllerKnifeHit.HitReward");
    advance(0.3);
    settle();
    // Only 0.3 seconds of the throw have passed, so the cost of 3 must reach the server apart from
    // the reward, which is claimed later.
    EXPECT_EQ(serverBalance(), balance - 3);
    advance(2.8);
    ASSERT_TRUE(get("ControllerKnifeHit.popupPanel").value("active", false));
    int single = std::stoi(get("ControllerKnifeHit.rewardTextPopup").value("text", "-1"));
    ASSERT_GT(single, 0);
    tap("Manager.claimRewardGeneral");
    syncAndCount();
    // The reward is net of the throw's cost: from 100, a reward of 10 leads to 107.
    balance += single - 3;
    EXPECT_EQ(shownBalance(), balance);
    EXPECT_EQ(serverBalance(), balance);

    tap("ControllerKnifeHit.HitReward");
    // The same 3.1 seconds as the first throw's 0.3 and 2.8, in one step because the early charge
    // is not checked again.
    advance(3.1);
    ASSERT_TRUE(get("ControllerKnifeHit.popupPanel").value("active", false));
    int doubled = std::stoi(get("ControllerKnifeHit.rewardTextPopup").value("text", "-1"));
    tap("myYodo.playVideo");
    advance(0.2);
    syncAndCount();
    // The video doubles the reward but not the cost, so a reward of 10 adds 2 * 10 - 3 = 17.
    balance += 2 * doubled - 3;
    EXPECT_EQ(shownBalance(), balance);
    EXPECT_EQ(serverBalance(), balance) << "the server holds the balance the game shows";
}

TEST_F(DriveTurnsTest, ClawPullsClaimedAndDoubledEndOnTheServersBalance)
{
    run({{"cmd", "ads"}, {"interstitial_loaded", true}, {"rewarded_loaded", true}, {"rewarded_outcome", "earned"}});
    advance(2.5);
    tap("SceneController.click_red_claw_machine");
    advance(0.5);
    ASSERT_EQ(sceneName(), "ClawMachine");
    syncAndCount();
    int balance = shownBalance();
    ASSERT_GE(balance, 0);
    // A pull as a player makes it: steer, let go, pull; whatever the claw brings up is paid.
    auto pull = [this] {
        advance(2.5);
        // The button is held for 0.2 seconds of game time, and must be released before the pull
        // starts.
        run({{"cmd", "press"}, {"target", "ClawController.ControlButtons:Left"}});
        advance(0.2);
        run({{"cmd", "release"}, {"target", "ClawController.ControlButtons:Left"}});
        tap("myYodo.playInterstitial");
        advance(4.5);
        EXPECT_TRUE(get("ControllerClawMachine.popupPanel").value("active", false)) << "the pull ended in no result";
        return std::stoi(get("ControllerClawMachine.rewardTextPopup").value("text", "-1"));
    };
    int single = pull();
    // A pull that brings up nothing may show 0, so 0 is accepted here; -1 would mean the label
    // gave no text.
    ASSERT_GE(single, 0);
    tap("Manager.claimRewardGeneral");
    syncAndCount();
    EXPECT_EQ(shownBalance(), balance + single);
    balance += single;

    int doubled = pull();
    ASSERT_GE(doubled, 0);
    tap("myYodo.playVideo");
    advance(0.2);
    syncAndCount();
    EXPECT_FALSE(get("ControllerClawMachine.popupPanel").value("active", true));
    EXPECT_EQ(shownBalance(), balance + 2 * doubled);
    EXPECT_EQ(serverBalance(), balance + 2 * doubled) << "the server holds the balance the game shows";
}

TEST_F(DriveTurnsTest, ScratchCardsClaimedAndDoubledEndOnTheServersBalance)
{
    run({{"cmd", "ads"}, {"interstitial_loaded", true}, {"rewarded_loaded", true}, {"rewarded_outcome", "earned"}});
    advance(2.5);
    tap("SceneController.click_lucky_scratch");
    advance(0.5);
    ASSERT_EQ(sceneName(), "LuckyScratch");
    syncAndCount();
    int balance = shownBalance();
    ASSERT_GE(balance, 0);
    // Sent directly, because run() would record the expected refusal as a failure.
    EXPECT_EQ(game->send({{"cmd", "scratch"}, {"progress", 0.6}})["ok"], false) << "no turn started yet";

    // Cards until one win is claimed and one doubled; the losing ones are claimed for 0.
    int wins = 0;
    // Stops at the second win or after 30 cards; too few wins by then fail the check after the
    // loop.
    for (int cardNumber = 0; cardNumber < 30 && wins < 2; ++cardNumber) {
        tap("myYodo.playInterstitial");
        advance(0.1);
        EXPECT_GE(run({{"cmd", "scratch"}, {"progress", 0.6}})["progress"].get<double>(), 0.6);
        advance(1.0);
        ASSERT_TRUE(get("ControllerLuckyCard.popupPanel").value("active", false));
        int shown = std::stoi(get("ControllerLuckyCard.rewardTextPopup").value("text", "-1"));
        // Losses and the first win are claimed, and the second win goes to the video. Cards
        // showing 0, 20, 0 and 50 add 0, 20, 0 and 100.
        if (shown == 0 || wins == 0) {
            tap("Manager.claimRewardGeneral");
            balance += shown;
        } else {
            tap("myYodo.playVideo");
            advance(0.2);
            balance += 2 * shown;
        }
        // Counted after the branch above, so the first win still sees `wins` at 0 and is claimed
        // plainly.
        wins += shown > 0 ? 1 : 0;
        syncAndCount();
        EXPECT_EQ(shownBalance(), balance);
    }
    EXPECT_EQ(wins, 2);
    EXPECT_EQ(serverBalance(), balance) << "the server holds the balance the game shows";
}


TEST_F(DriveTurnsTest, DroppedCoinsClaimedAndDoubledEndOnTheServersBalance)
{
    run({{"cmd", "ads"}, {"interstitial_loaded", true}, {"rewarded_loaded", true}, {"rewarded_outcome", "earned"}});
    advance(2.5);
    tap("SceneController.click_yellow_drop_coin");
    advance(0.5);
    ASSERT_EQ(sceneName(), "DropCoin");
    syncAndCount(); // the slot displays come up and the coin slides
    int balance = shownBalance();
    ASSERT_GE(balance, 0);
    EXPECT_EQ(serverBalance(), balance);
    // Each drop falls through the pins into a slot, and every slot pays.
    auto drop = [this] {
        tap("myYodo.playInterstitial");
        // Four seconds have to cover the whole fall and the popup, as the popup is checked right
        // after.
        advance(4.0);
        EXPECT_TRUE(get("ControllerDropCoin.popupPanel").value("active", false)) << "the coin found no slot";
        return std::stoi(get("ControllerDropCoin.rewardAmount").value("text", "-1"));
    };
    int single = drop();
    // Zero is a failure here, unlike in the claw test, because each slot is expected to pay.
    ASSERT_GT(single, 0);
    tap("Manager.claimRewardGeneral");
    syncAndCount();
    EXPECT_EQ(shownBalance(), balance + single);
    balance += single;

    advance(0.7); // somewhere else along the slide
    int doubled = drop();
    ASSERT_GT(doubled, 0);
    tap("myYodo.playVideo");
    advance(0.2);
    syncAndCount();
    EXPECT_FALSE(get("ControllerDropCoin.popupPanel").value("active", true));
    EXPECT_EQ(shownBalance(), balance + 2 * doubled);
    EXPECT_EQ(serverBalance(), balance + 2 * doubled) << "the server holds the balance the game shows";
}
} // namespace
} // namespace games_test
