// The pillowick-server binary as an operator and automation run it: the command line, the
// listening line, a clean stop on SIGTERM and SIGINT, a kill -9, and restarts on the same file.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <regex>
#include <thread>

#include "GameClient.h"
#include "RawConnection.h"
#include "ServerProcess.h"
#include "TempDirectory.h"
#include "TestStore.h"

namespace pillowick::server::testing {
namespace {

using namespace std::chrono_literals;

class ServerProcessTest : public ::testing::Test {
 protected:
  std::string database() const { return commandLineText(store); }
  // Runs the command as a process of its own on the test's database, so it shares nothing with a
  // running server but the store.
  CommandResult admin(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"admin", "--db", database()});
    return runServerCommand(arguments);
  }

  TempDirectory directory;
  // Built from the directory's path, so it has to be declared after the directory.
  StoreAddress store = freshStore(directory.path());
};

TEST_F(ServerProcessTest, PrintsItsAddressAndStopsCleanlyOnSigtermAndSigint) {
  // Both rounds use the same database, so the second one also starts on a store that a clean stop
  // left behind.
  for (const int signal : {SIGTERM, SIGINT}) {
    ServerProcess server(database());
    EXPECT_TRUE(std::regex_match(server.listeningLine(),
                                 std::regex(R"(listening on http://127\.0\.0\.1:[0-9]+)")))
        << server.listeningLine() << server.errors();
    ASSERT_GT(server.port(), 0);
    EXPECT_EQ(GameClient(server.port()).get("/ping").status, 204);
    server.sendSignal(signal);
    // Zero shows that the server handled the signal and ended by itself. Death by the signal would
    // give 143 for SIGTERM or 130 for SIGINT.
    EXPECT_EQ(server.waitForExit(10s), 0) << "signal " << signal << ": " << server.errors();
  }
}

// SIGKILL cannot be caught, so the server gets no chance to flush anything. The balance must have
// reached the store before the answer went out.
TEST_F(ServerProcessTest, AnAcceptedWriteSurvivesAKillRightAfterIt) {
  const Device device{"kill-nine-device", "kill-nine-pass"};
  {
    ServerProcess server(database());
    GameClient client(server.port());
    ASSERT_EQ(client.registerDevice(device).body, "false");
    ASSERT_TRUE(client.putCoins(device, 777777).accepted());
    server.sendSignal(SIGKILL);
    // Waits until the old process is gone, so the restart does not share the database with it. The
    // expected code is 128 + 9 = 137.
    EXPECT_EQ(server.waitForExit(10s), 128 + SIGKILL);
  }
  ServerProcess restarted(database());
  EXPECT_EQ(GameClient(restarted.port()).getCoins(device).value("coins"), "777777");
}

TEST_F(ServerProcessTest, SigtermUnderLoadLosesNoAcknowledgedWrite) {
  constexpr int kWriters = 4;
  // Both lists start at 500, the balance of a new account, so the final comparison also holds for
  // a writer stopped before its first accepted write. Each thread touches only its own element,
  // and the main thread reads them after the join.
  std::vector<std::int64_t> acknowledged(kWriters, 500);
  std::vector<std::int64_t> attempted(kWriters, 500);
  {
    ServerProcess server(database());
    GameClient setup(server.port());
    for (int writer = 0; writer < kWriters; ++writer) {
      ASSERT_EQ(setup.registerDevice({"writer-" + std::to_string(writer), "pw"}).body, "false");
    }
    std::atomic<int> writes{0};
    std::vector<std::thread> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
      // The index is captured by value because the loop goes on changing it. The rest is captured
      // by reference and outlives the threads, which are joined before the scope ends.
      writers.emplace_back([&, writer] {
        GameClient client(server.port());
        const Device device{"writer-" + std::to_string(writer), "pw"};
        // Bounded: the server stops long before this many writes.
        for (std::int64_t value = 1000; value < 1000 + 5000; ++value) {
          // Noted before the request is sent, while acknowledged follows only after an accepted
          // answer. The two therefore differ by one write at most: with 1049 acknowledged, 1050
          // may be under way.
          attempted[writer] = value;
          const Answer answer = client.putCoins(device, value);
          if (!answer.accepted()) {
            return;
          }
          acknowledged[writer] = value;
          ++writes;
        }
      });
    }
    // The count runs over all writers together and makes sure that the signal arrives in the
    // middle of traffic.
    while (writes < 200) {
      std::this_thread::sleep_for(1ms);
    }
    server.sendSignal(SIGTERM);
    // The writers are joined only after the server has ended, because a failed request is what
    // makes them return.
    EXPECT_EQ(server.waitForExit(10s), 0) << server.errors();
    for (auto& writer : writers) {
      writer.join();
    }
  }
  ServerProcess restarted(database());
  GameClient client(restarted.port());
  for (int writer = 0; writer < kWriters; ++writer) {
    const std::int64_t stored =
        std::stoll(client.getCoins({"writer-" + std::to_string(writer), "pw"}).value("coins"));
    // The last write may have reached the store without its answer reaching the writer.
    EXPECT_TRUE(stored == acknowledged[writer] || stored == attempted[writer])
        << "writer " << writer << " stored " << stored << ", acknowledged " << acknowledged[writer];
  }
}

TEST_F(ServerProcessTest, SigtermWithSlowClientsAttachedExitsWithinTheGracePeriod) {
  ServerProcess server(database());
  std::vector<std::unique_ptr<RawConnection>> attached;
  for (int i = 0; i < 64; ++i) {
    attached.push_back(std::make_unique<RawConnection>(server.port()));
    // Half of them idle between requests, half stall in the middle of one.
    if (i % 2 == 1) {
      // The blank line that ends the headers is left out, so the server keeps waiting for the rest
      // of the request.
      ASSERT_TRUE(attached.back()->send("POST /putCoins.php HTTP/1.1\r\nHost: x\r\n"));
    }
  }
  // Sent after all 64 connections are open: a new client must still be served while the others are
  // held.
  ASSERT_EQ(GameClient(server.port()).get("/ping").status, 204);
  const auto signalled = std::chrono::steady_clock::now();
  server.sendSignal(SIGTERM);
  // The wait is longer than the limit checked below, so a stop that is a little late still reports
  // its exit code.
  EXPECT_EQ(server.waitForExit(10s), 0) << server.errors();
  // Five seconds of grace, and a little for the process to end.
  EXPECT_LT(std::chrono::steady_clock::now() - signalled, 7s);
}

// The accounts are given different histories: the first sends a gift, the second receives it, the
// third claims the hourly reward, and the fourth has a review and a payout request.
TEST_F(ServerProcessTest, ARestartKeepsEveryAccountAndItsPassword) {
  std::vector<std::pair<Device, std::string>> accounts;  // device, getCoins answer
  {
    ServerProcess server(database());
    GameClient client(server.port());
    for (int i = 0; i < 4; ++i) {
      const Device device{"restart-" + std::to_string(i), "pass-" + std::to_string(i)};
      ASSERT_EQ(client.registerDevice(device).body, "false");
      // Balances from 200000 to 200003 differ, so accounts mixed up by the restart would be
      // noticed.
      ASSERT_TRUE(client.putCoins(device, 200000 + i).accepted());
      accounts.emplace_back(device, "");
    }
    const std::string friendId = client.getCoins(accounts[1].first).value("user_id");
    ASSERT_TRUE(
        client.post("putGiftFriend.php", withIdentity(accounts[0].first, {{"friend_id", friendId}}))
            .accepted());
    ASSERT_TRUE(client.post("putOldReward.php", withIdentity(accounts[2].first)).accepted());
    ASSERT_TRUE(client
                    .post("putReview.php",
                          withIdentity(accounts[3].first, {{"coins", "100"}, {"user_id", ""}}))
                    .accepted());
    ASSERT_TRUE(client
                    .post("putRedeemRequest.php",
                          withIdentity(accounts[3].first, {{"paypal_email", "p@example.com"},
                                                           {"payment_method", "3"},
                                                           {"cash", "1"}}))
                    .accepted());
    // The answers are recorded only after all the changes, since the gift, for one, alters the
    // second account's balance after it was registered.
    for (auto& [device, answer] : accounts) {
      answer = client.getCoins(device).body;
    }
    server.sendSignal(SIGTERM);
    ASSERT_EQ(server.waitForExit(10s), 0);
  }
  ServerProcess restarted(database());
  GameClient client(restarted.port());
  for (const auto& [device, answer] : accounts) {
    // Comparing the whole body covers each field in the answer, not just the coins.
    EXPECT_EQ(client.getCoins(device).body, answer) << device.id;
    EXPECT_FALSE(client.getCoins({device.id, device.password + "!"}).accepted());
    // "false" is the answer to a first registration. Any other answer shows that the device is
    // still known and was not registered anew with the other password.
    EXPECT_NE(client.registerDevice({device.id, "takeover"}).body, "false");
  }
}

// Each admin call is a separate process, and the server is not restarted in between. It must
// therefore pick up changes from the store, not only from values read at its start.
TEST_F(ServerProcessTest, AdminCommandsReachARunningServer) {
  ServerProcess server(database());
  GameClient client(server.port());
  const Device device{"admin-device", "admin-pass"};
  ASSERT_EQ(client.registerDevice(device).body, "false");
  // Enough for the two payout requests of 50000 coins made below.
  ASSERT_TRUE(client.putCoins(device, 150000).accepted());

  EXPECT_EQ(admin({"set", "exchange_new", "0.00002"}).exitCode, 0);
  EXPECT_EQ(client.post("getExRateAdv.php", {}).value("exchange_new"), "0.00002");
  // The "--" ends the options, so that "-1" is taken as a value and not as a flag.
  EXPECT_EQ(admin({"set", "review_start", "--", "-1"}).exitCode, 0);
  EXPECT_EQ(client.post("getCountryReview.php", {}).value("review_start"), "-1");
  const CommandResult unknown = admin({"set", "exchange_rate", "1"});
  EXPECT_EQ(unknown.exitCode, 1);
  // The message has to name a valid setting, so that an operator can correct a mistyped one.
  EXPECT_NE(unknown.err.find("exchange_new"), std::string::npos) << unknown.err;

  const CommandResult account = admin({"account", device.id});
  ASSERT_EQ(account.exitCode, 0) << account.err;
  const auto view = nlohmann::json::parse(account.out);
  EXPECT_EQ(view["coins"], 150000);
  EXPECT_EQ(view["user_id"], client.getCoins(device).value("user_id"));
  for (const char* key : {"redeem", "reffer_code", "is_ban", "review", "reward_old"}) {
    EXPECT_TRUE(view.contains(key)) << key;
  }
  EXPECT_EQ(admin({"account", "nobody"}).exitCode, 1);

  // $1 at 0.00002 dollars a coin is 50000 coins.
  const httplib::Params payout{
      {"paypal_email", "p@example.com"}, {"payment_method", "1"}, {"cash", "1"}};
  ASSERT_TRUE(client.post("putRedeemRequest.php", withIdentity(device, payout)).accepted());
  const CommandResult queue = admin({"payouts"});
  ASSERT_EQ(queue.exitCode, 0);
  // With one request in the queue, the whole output parses as a single JSON object.
  EXPECT_EQ(nlohmann::json::parse(queue.out)["state"], "pending");
  EXPECT_EQ(admin({"payouts", "approve", "1"}).exitCode, 0);
  // Approval takes the coins: 150000 - 50000 = 100000. The redeem field then returns to "0", and
  // the next request is accepted.
  EXPECT_EQ(client.getCoins(device).value("coins"), "100000");
  EXPECT_EQ(client.getCoins(device).value("redeem"), "0");

  ASSERT_TRUE(client.post("putRedeemRequest.php", withIdentity(device, payout)).accepted());
  // In a fresh store the requests are numbered in order, so this is the second one. The command
  // also works without the "payouts" word used for the approval above.
  EXPECT_EQ(admin({"refuse", "2"}).exitCode, 0);
  EXPECT_EQ(client.getCoins(device).value("redeem"), "-1");
  // A request that was decided once cannot be decided again, so a refused payout stays refused.
  EXPECT_EQ(admin({"approve", "2"}).exitCode, 1) << "already refused";

  EXPECT_EQ(admin({"ban", device.id}).exitCode, 0);
  EXPECT_EQ(client.getCoins(device).value("is_ban"), "1");
  EXPECT_EQ(admin({"unban", device.id}).exitCode, 0);
  EXPECT_EQ(client.getCoins(device).value("is_ban"), "0");
  // An unknown device is an error with exit code 1, as it is for the account command.
  EXPECT_EQ(admin({"ban", "nobody"}).exitCode, 1);
}

TEST_F(ServerProcessTest, AdminRefusesADatabaseThatDoesNotExist) {
  if (store.kind != StoreKind::SqliteFile) {
    GTEST_SKIP() << "a PostgreSQL database is made by its server, never by this command";
  }
  // No server has run in this test, so the database file does not exist yet. The command has to
  // fail without creating it, which the last check confirms.
  const CommandResult result = admin({"settings"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("no database at"), std::string::npos) << result.err;
  EXPECT_FALSE(std::filesystem::exists(database())) << "the typo became a file";
}

TEST_F(ServerProcessTest, HelpIsThereOnEveryLevel) {
  const std::vector<std::vector<std::string>> levels = {
      {"--help"},
      {"serve", "--help"},
      {"admin", "--help"},
      {"admin", "set", "--help"},
      {"admin", "account", "--help"},
      {"admin", "payouts", "--help"},
      {"admin", "payouts", "approve", "--help"},
      {"admin", "ban", "--help"},
      {"admin", "unban", "--help"},
  };
  for (const auto& arguments : levels) {
    const CommandResult help = runServerCommand(arguments);
    EXPECT_EQ(help.exitCode, 0) << arguments.front();
    EXPECT_NE(help.out.find("Usage"), std::string::npos) << help.out;
  }
  // The help of this command lists the setting names, so they can be looked up without a running
  // server.
  EXPECT_NE(runServerCommand({"admin", "set", "--help"}).out.find("review_start"),
            std::string::npos);
  // A call without any command counts as a wrong call, not as a request for help.
  EXPECT_NE(runServerCommand({}).exitCode, 0);
  EXPECT_NE(runServerCommand({"serve"}).exitCode, 0) << "--db is required";
}

TEST_F(ServerProcessTest, StartFailuresAreReportedNotCrashed) {
  // A directory is passed where a database is expected, so opening it fails before any port is
  // used.
  const CommandResult unopenable =
      runServerCommand({"serve", "--db", directory.path().string(), "--port", "0"});
  EXPECT_EQ(unopenable.exitCode, 1);
  EXPECT_NE(unopenable.err.find("cannot open"), std::string::npos) << unopenable.err;

  // Holds its port for the rest of the test. The second server uses the same database, which can
  // be opened, so its failure comes from the port.
  ServerProcess first(database());
  const CommandResult taken = runServerCommand(
      {"serve", "--db", database(), "--port", std::to_string(first.port())});
  // Exit code 1 is an error the server reported itself. A crash by a signal would show as 128 or
  // more.
  EXPECT_EQ(taken.exitCode, 1);
  EXPECT_NE(taken.err.find("cannot listen"), std::string::npos) << taken.err;
}

}  // namespace
}  // namespace pillowick::server::testing
