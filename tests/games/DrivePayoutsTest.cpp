// The withdrawal, the friend gift and the connectivity panel played through the automation driver
// against the reference server on loopback, with its operator's command line approving and refusing
// payouts: what the player sees follows the server, a gift from another device is never erased by
// this device's balance writes, and the no-connection panel shows within 3 s of losing the server.

#include "DriverSession.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <regex>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace games_test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;
constexpr const char* kPlayer = "payout-player-0001";
constexpr const char* kFriend = "payout-friend-0002";
constexpr const char* kPending = "Your request is being processed, Payments are transferred within 7 days";

class DrivePayoutsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("pillowick-payouts-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        startServer("0");
        // 500 coins are a dollar: a gift pays for two of the smallest payouts.
        ASSERT_FALSE(admin({"set", "exchange_new", "0.002"}).empty());
    }
    void TearDown() override
    {
        for (auto& game : games)
            game->quit();
        if (server)
            server->stop();
        std::error_code ignored;
        if (!HasFailure())
            std::filesystem::remove_all(folder, ignored);
    }

    void startServer(const std::string& port)
    {
        server = std::make_unique<ChildProcess>(PILLOWICK_SERVER_BINARY,
            std::vector<std::string>{"serve", "--db", (folder / "server.db").string(), "--host", "127.0.0.1", "--port", port},
            folder / ("server-" + port + ".err"));
        ASSERT_TRUE(server->started());
        auto first = server->readLine(15s);
        ASSERT_TRUE(first) << "the server did not say where it listens";
        std::smatch match;
        ASSERT_TRUE(std::regex_search(*first, match, std::regex("listening on (http://[^ ]+)"))) << *first;
        url = match[1];
    }
    DriverSession& startGame(const std::string& deviceId, const std::string& connectivityUrl = {})
    {
        std::filesystem::create_directories(folder / deviceId);
        games.push_back(std::make_unique<DriverSession>(PILLOWICK_GAME_BINARY,
            std::vector<std::string>{"--headless", "--drive", "--server-url", url, "--connectivity-url",
                connectivityUrl.empty() ? url + "/ping" : connectivityUrl, "--data-dir", (folder / deviceId).string(),
                "--device-id", deviceId, "--version-name", "1.0.10"},
            folder / (deviceId + ".err")));
        EXPECT_TRUE(games.back()->started());
        return *games.back();
    }
    std::string admin(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> all{"admin", "--db", (folder / "server.db").string()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        ChildProcess command(PILLOWICK_SERVER_BINARY, all, folder / "admin.err");
        std::string text;
        while (auto line = command.readLine(10s))
            text += *line + "\n";
        return text;
    }
    json account(const std::string& deviceId) { return json::parse(admin({"account", deviceId}), nullptr, false); }
    int serverCoins(const std::string& deviceId)
    {
        json found = account(deviceId);
        return found.is_object() ? found["coins"].get<int>() : -1;
    }
    // The payouts of the server, newest last.
    std::vector<json> payouts()
    {
        std::vector<json> lines;
        std::istringstream text(admin({"payouts"}));
        for (std::string line; std::getline(text, line);)
            lines.push_back(json::parse(line, nullptr, false));
        return lines;
    }

    static json run(DriverSession& game, const json& command)
    {
        json answer = game.send(command);
        EXPECT_EQ(answer.value("ok", false), true) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    // The server exchanges done and the balance label counted up.
    static void sync(DriverSession& game)
    {
        for (int i = 0; i < 3; ++i) {
            run(game, {{"cmd", "settle"}, {"timeout", 10}});
            run(game, {{"cmd", "advance"}, {"seconds", 0.6}});
        }
    }
    static void tap(DriverSession& game, const std::string& target) { run(game, {{"cmd", "tap"}, {"target", target}}); }
    static void type(DriverSession& game, const std::string& target, const std::string& text)
    {
        run(game, {{"cmd", "type"}, {"target", target}, {"text", text}});
    }
    static json get(DriverSession& game, const std::string& target) { return run(game, {{"cmd", "get"}, {"target", target}}); }
    static std::string text(DriverSession& game, const std::string& target) { return get(game, target).value("text", ""); }
    static int shownCoins(DriverSession& game) { return std::stoi(text(game, "Manager.totalGoldText")); }
    // A registered player on the wheel, with its server account's first answers applied.
    static void enter(DriverSession& game)
    {
        run(game, {{"cmd", "load"}, {"scene", "TurnWheel"}});
        sync(game);
        run(game, {{"cmd", "advance"}, {"seconds", 1.0}}); // the first remote settings
        sync(game);
    }
    // Game time passing at about the pace of the wall clock, so the HTTP client's real timeouts and the
    // game's timers meet as on a device. The game seconds until `done`, or -1.
    static double paced(DriverSession& game, double limit, const std::function<bool()>& done)
    {
        for (double passed = 0; passed <= limit; passed += 0.1) {
            if (done())
                return passed;
            std::this_thread::sleep_for(100ms);
            run(game, {{"cmd", "advance"}, {"seconds", 0.1}});
        }
        return -1;
    }

    std::filesystem::path folder;
    std::string url;
    std::unique_ptr<ChildProcess> server;
    std::vector<std::unique_ptr<DriverSession>> games;
};

TEST_F(DrivePayoutsTest, AGiftFromAnotherDeviceThenAPayoutApprovedAndOneRefused)
{
    DriverSession& player = startGame(kPlayer);
    enter(player);
    std::string userId = text(player, "Manager.idText").substr(4);
    ASSERT_FALSE(userId.empty());
    int start = shownCoins(player);
    EXPECT_EQ(serverCoins(kPlayer), start);

    // The friend opens the gift panel and sends an id with a form separator in it first: sent encoded
    // as typed it names nobody and is refused; then the player's id.
    DriverSession& giver = startGame(kFriend);
    enter(giver);
    tap(giver, "PanelSwitch.open:Overlay/GiftPanel");
    type(giver, "Manager.giftIdInputField", "nobody&friend_id=" + userId);
    tap(giver, "Manager.requestGiftFriendClicked");
    sync(giver);
    EXPECT_EQ(serverCoins(kPlayer), start);
    EXPECT_TRUE(get(giver, "Manager.giftPanel").value("active", false));
    type(giver, "Manager.giftIdInputField", userId);
    tap(giver, "Manager.requestGiftFriendClicked");
    sync(giver);
    EXPECT_FALSE(get(giver, "Manager.giftPanel").value("active", true));
    EXPECT_FALSE(get(giver, "Manager.invButton").value("active", true));
    EXPECT_EQ(serverCoins(kPlayer), start + 1000);

    // The player, who has not fetched since, wins a turn and claims it: the write goes out from a
    // balance that does not hold the gift, and the gift stays.
    int won = 0;
    for (int attempt = 0; attempt < 8 && won == 0; ++attempt) {
        tap(player, "myYodo.playInterstitial");
        run(player, {{"cmd", "advance"}, {"seconds", 8.0}});
        if (get(player, "ControllerTurnWheel.popupPanel").value("active", false))
            won = std::stoi(text(player, "ControllerTurnWheel.rewardTextPopup"));
    }
    ASSERT_GT(won, 0);
    tap(player, "Manager.claimRewardGeneral");
    sync(player);
    int balance = start + 1000 + won;
    EXPECT_EQ(serverCoins(kPlayer), balance);
    EXPECT_EQ(shownCoins(player), balance);

    // A payout of $1 to an account with characters that mean something in a form: it arrives as typed.
    const std::string payoutAccount = "a+b&cash=50 %41@example.com";
    tap(player, "PanelSwitch.open:Overlay/RedeemPanel");
    EXPECT_TRUE(get(player, "RedeemSelect.dollarOneOption").value("active", false));
    tap(player, "RedeemSelect.clickDollar_1");
    EXPECT_EQ(get(player, "RedeemSelect.image_dollar_1").value("sprite", ""), "shell/box_green");
    type(player, "Manager.paypalEmailInputField", payoutAccount);
    tap(player, "Manager.redeemClicked");
    sync(player);
    EXPECT_EQ(text(player, "Manager.redeemInfoText"), kPending);
    EXPECT_EQ(get(player, "Manager.redeemBtnImage").value("sprite", ""), "shell/button_red");
    std::vector<json> queue = payouts();
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0]["paypal_email"], payoutAccount);
    EXPECT_EQ(queue[0]["state"], "pending");
    EXPECT_EQ(serverCoins(kPlayer), balance) << "nothing is taken before the operator approves";

    ASSERT_FALSE(admin({"approve", std::to_string(queue[0]["id"].get<long long>())}).empty());
    int afterPayout = serverCoins(kPlayer);
    EXPECT_EQ(afterPayout, balance - 500);
    enter(player); // the next scene's fetch brings the server's state
    EXPECT_EQ(shownCoins(player), afterPayout);
    EXPECT_EQ(text(player, "Manager.redeemInfoText"), "Minimum amount for payout is $1");

    // A second payout, refused by the operator: nothing was taken, nothing comes back, the player is told.
    tap(player, "PanelSwitch.open:Overlay/RedeemPanel");
    type(player, "Manager.paypalEmailInputField", "player@example.com");
    tap(player, "Manager.redeemClicked");
    sync(player);
    EXPECT_EQ(text(player, "Manager.redeemInfoText"), kPending);
    queue = payouts();
    ASSERT_EQ(queue.size(), 2u);
    ASSERT_FALSE(admin({"refuse", std::to_string(queue[1]["id"].get<long long>())}).empty());
    enter(player);
    EXPECT_EQ(text(player, "Manager.redeemInfoText"), "Check your connection");
    EXPECT_EQ(serverCoins(kPlayer), afterPayout);
    EXPECT_EQ(shownCoins(player), afterPayout);
}

TEST_F(DrivePayoutsTest, TheNoConnectionPanelShowsWithinThreeSecondsOfLosingTheServerAndHidesWhenItIsBack)
{
    DriverSession& player = startGame(kPlayer);
    enter(player);
    auto panelShown = [&] { return get(player, "CheckConnection.panel").value("active", true); };
    EXPECT_FALSE(panelShown());
    std::string port = std::regex_replace(url, std::regex(".*:"), "");
    server->stop();
    double shownAfter = paced(player, 6, panelShown);
    EXPECT_GE(shownAfter, 0) << "no panel 6 s after the server stopped";
    EXPECT_LE(shownAfter, 3.0);
    startServer(port);
    double hiddenAfter = paced(player, 6, [&] { return !panelShown(); });
    EXPECT_GE(hiddenAfter, 0) << "the panel stayed after the server came back";
    EXPECT_LE(hiddenAfter, 2.5);
}

TEST_F(DrivePayoutsTest, TheNoConnectionPanelShowsWithinThreeSecondsWhenTheCheckGetsNoAnswer)
{
    // A port that takes connections into its queue and never answers: packets that vanish.
    int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(silent, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(silent, 16), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
    std::string silentUrl = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/ping";

    DriverSession& player = startGame(kPlayer, silentUrl);
    run(player, {{"cmd", "load"}, {"scene", "TurnWheel"}});
    double shownAfter = paced(player, 6, [&] { return get(player, "CheckConnection.panel").value("active", false); });
    ::close(silent);
    EXPECT_GE(shownAfter, 0) << "no panel 6 s after the checks started";
    EXPECT_LE(shownAfter, 3.0);
}

} // namespace
} // namespace games_test
