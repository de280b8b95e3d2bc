// Two server processes on one PostgreSQL database behind haproxy, as an operator deploys them:
// both start at once on the empty database, games play through the balancer and through each node
// directly at the same time, friends' gifts and payout decisions land in between, and every
// balance ends exact, with no write lost or applied twice.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "GameClient.h"
#include "PostgresCluster.h"
#include "ServerProcess.h"
#include "TempDirectory.h"
#include "TestStore.h"

extern char** environ;

namespace pillowick::server::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kHaproxy = "/usr/sbin/haproxy";

// haproxy in the foreground, balancing round robin over `ports`, stopped with the object.
class Balancer {
 public:
  Balancer(const std::filesystem::path& directory, const std::vector<int>& ports)
      : port_(freeLoopbackPort()) {
    const auto config = directory / "haproxy.cfg";
    std::ofstream file(config);
    file << "global\n  maxconn 2000\n"
         << "defaults\n  mode http\n  timeout connect 5s\n  timeout client 30s\n"
         << "  timeout server 30s\n"
         << "frontend game\n  bind 127.0.0.1:" << port_ << "\n  default_backend nodes\n"
         << "backend nodes\n  balance roundrobin\n";
    for (std::size_t node = 0; node < ports.size(); ++node) {
      file << "  server node" << node << " 127.0.0.1:" << ports[node] << "\n";
    }
    file.close();
    const std::string configText = config.string();
    std::array<const char*, 6> argv{kHaproxy, "-q", "-db", "-f", configText.c_str(), nullptr};
    if (posix_spawn(&pid_, kHaproxy, nullptr, nullptr, const_cast<char**>(argv.data()),
                    environ) != 0) {
      pid_ = -1;
      return;
    }
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (GameClient(port_).get("/ping").status != 204 &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(20ms);
    }
  }
  ~Balancer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
  }
  Balancer(const Balancer&) = delete;
  Balancer& operator=(const Balancer&) = delete;

  [[nodiscard]] int port() const { return port_; }

 private:
  int port_;
  pid_t pid_ = -1;
};

struct Balance {
  std::int64_t coins = 0;
  std::int64_t revision = 0;
};

Balance fetch(GameClient& client, const Device& device) {
  const Answer answer = client.getCoins(device);
  EXPECT_TRUE(answer.accepted()) << answer.body;
  return {std::stoll(answer.value("coins")), std::stoll(answer.value("coins_rev"))};
}

// Adds `delta` as the game does: a whole balance computed from a fetched one, written with its
// revision and a fresh write id, fetched and written again while another change came in between.
// Every accepted write is sent once more through `replayVia`, which must accept it and apply nothing.
void addCoins(GameClient& client, GameClient& replayVia, const Device& device,
              std::int64_t delta, const std::string& writeId) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const Balance balance = fetch(client, device);
    const httplib::Params write = withIdentity(
        device, {{"coins", std::to_string(balance.coins + delta)},
                 {"coins_rev", std::to_string(balance.revision)},
                 {"write_id", writeId + "-" + std::to_string(attempt)}});
    const Answer answer = client.post("putCoins.php", write);
    if (answer.accepted()) {
      EXPECT_TRUE(replayVia.post("putCoins.php", write).accepted()) << "a replay is accepted";
      return;
    }
    ASSERT_EQ(answer.value("message"), "balance changed") << answer.body;
  }
  ADD_FAILURE() << "the write never got through";
}

TEST(MultiNodeTest, TwoNodesBehindABalancerKeepEveryBalanceExact) {
  PostgresCluster* cluster = PostgresCluster::shared();
  if (cluster == nullptr) {
    GTEST_SKIP() << "needs PostgreSQL: " << PostgresCluster::unavailableReason();
  }
  if (access(kHaproxy, X_OK) != 0) {
    GTEST_SKIP() << "needs haproxy (Debian package haproxy)";
  }
  TempDirectory directory;
  const std::string database = commandLineText(cluster->createDatabase());
  // Both start at once on the empty database: one creates the tables, the other waits for it.
  std::optional<ServerProcess> racing;
  std::thread starting([&] { racing.emplace(database); });
  ServerProcess first(database);
  starting.join();
  ServerProcess& second = *racing;
  ASSERT_GT(first.port(), 0) << first.errors();
  ASSERT_GT(second.port(), 0) << second.errors();
  Balancer balancer(directory.path(), {first.port(), second.port()});
  const std::array<int, 3> ports{balancer.port(), first.port(), second.port()};

  constexpr int kDevices = 12;
  constexpr int kRounds = 12;
  constexpr std::int64_t kDelta = 10000;
  constexpr std::int64_t kPayoutCoins = 100000;  // $1 at the default rate of 0.00001
  std::vector<Device> devices;
  std::vector<std::string> userIds;
  for (int device = 0; device < kDevices; ++device) {
    devices.push_back({"node-device-" + std::to_string(device), "node-password"});
    userIds.push_back(GameClient(ports[static_cast<std::size_t>(device) % 3])
                          .registerAndGetUserId(devices.back()));
  }

  // Each even device gives its gift to the next one halfway; every fourth asks for a payout near
  // the end, once its balance covers one.
  std::atomic<int> payoutsRequested{0};
  std::vector<std::thread> games;
  for (int device = 0; device < kDevices; ++device) {
    games.emplace_back([&, device] {
      const auto index = static_cast<std::size_t>(device);
      for (int round = 0; round < kRounds; ++round) {
        GameClient client(ports[(index + static_cast<std::size_t>(round)) % 3]);
        GameClient other(ports[(index + static_cast<std::size_t>(round) + 1) % 3]);
        addCoins(client, other, devices[index], kDelta,
                 "w" + std::to_string(device) + "-" + std::to_string(round));
        if (round == kRounds / 2 && device % 2 == 0) {
          EXPECT_TRUE(client
                          .post("putGiftFriend.php",
                                withIdentity(devices[index], {{"friend_id", userIds[index + 1]}}))
                          .accepted());
        }
        if (round == kRounds - 2 && device % 4 == 0) {
          EXPECT_TRUE(client
                          .post("putRedeemRequest.php",
                                withIdentity(devices[index], {{"paypal_email", "p@example.com"},
                                                              {"payment_method", "1"},
                                                              {"cash", "1"}}))
                          .accepted());
          ++payoutsRequested;
        }
      }
    });
  }
  // The operator approves each payout as it comes, twice at once: one approval deducts, the other
  // finds it decided.
  constexpr int kPayouts = kDevices / 4;
  std::set<std::int64_t> approved;
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (static_cast<int>(approved.size()) < kPayouts &&
         std::chrono::steady_clock::now() < deadline) {
    const CommandResult list = runServerCommand({"admin", "--db", database, "payouts"});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    std::istringstream lines(list.out);
    for (std::string line; std::getline(lines, line);) {
      const auto payout = nlohmann::json::parse(line);
      const std::int64_t id = payout["id"];
      if (payout["state"] != "pending" || approved.count(id) > 0) {
        continue;
      }
      std::array<CommandResult, 2> decisions;
      std::thread rival([&] {
        decisions[1] = runServerCommand({"admin", "--db", database, "approve", std::to_string(id)});
      });
      decisions[0] = runServerCommand({"admin", "--db", database, "approve", std::to_string(id)});
      rival.join();
      EXPECT_EQ(decisions[0].exitCode + decisions[1].exitCode, 1)
          << decisions[0].err << decisions[1].err;
      approved.insert(id);
    }
  }
  for (auto& game : games) {
    game.join();
  }
  EXPECT_EQ(payoutsRequested, kPayouts);

  for (int device = 0; device < kDevices; ++device) {
    std::int64_t expected = 500 + kRounds * kDelta;
    expected += device % 2 == 1 ? 1000 : 0;
    expected -= device % 4 == 0 ? kPayoutCoins : 0;
    for (const int port : ports) {
      GameClient client(port);
      EXPECT_EQ(fetch(client, devices[static_cast<std::size_t>(device)]).coins, expected)
          << "device " << device << " read through port " << port;
    }
  }
  EXPECT_EQ(first.waitForExit(0ms), std::nullopt) << first.errors();
  EXPECT_EQ(second.waitForExit(0ms), std::nullopt) << second.errors();
}

}  // namespace
}  // namespace pillowick::server::testing
