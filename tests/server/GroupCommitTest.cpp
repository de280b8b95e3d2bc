// Balance writes from many games at once: they share commits, and each answer still stands for a
// write that is on disk in the order the writes were applied.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "InProcessServer.h"
#include "server/StoreConnection.h"

namespace pillowick::server::testing {
namespace {

// Runs 24 games in parallel with 15 writes each, then compares three records: the batch sizes
// reported by the store, the last balance each game saw accepted, and the rows in the file.
TEST(GroupCommitTest, ConcurrentWritesShareCommitsAndEachAnswerHoldsOnDisk) {
  InProcessServer server;
  if (server.storeAddress().kind != StoreKind::SqliteFile) {
    GTEST_SKIP() << "on PostgreSQL each balance write commits alone (see GroupCommit)";
  }
  constexpr int kGames = 24;
  constexpr int kWritesEach = 15;
  std::vector<Device> devices;
  for (int game = 0; game < kGames; ++game) {
    devices.push_back({"group-device-" + std::to_string(game), "group-password"});
    ASSERT_EQ(server.client().registerDevice(devices.back()).body, "false");
  }
  std::mutex batchesMutex;
  std::vector<std::size_t> batches;
  // The observer is attached after the registrations and before the first balance write. The mutex
  // guards the list against calls from different threads; the sums below read it without the lock
  // because the games have been joined.
  server.store().accounts().balanceCommits().observeBatches([&](std::size_t writes) {
    std::lock_guard lock(batchesMutex);
    batches.push_back(writes);
  });

  // Each thread writes only its own element and the vector never grows, so no lock is needed. A
  // game with no accepted write keeps -1.
  std::vector<std::int64_t> lastAcknowledged(kGames, -1);
  std::atomic<int> refused{0};
  std::vector<std::thread> games;
  for (int game = 0; game < kGames; ++game) {
    games.emplace_back([&, game] {
      GameClient client = server.client();
      for (int write = 1; write <= kWritesEach; ++write) {
        // Values differ between games and rise within one: game 3 ends at 3015, so a lost or
        // misplaced last write shows.
        const std::int64_t coins = game * 1000 + write;
        if (client.putCoins(devices[static_cast<std::size_t>(game)], coins).accepted()) {
          lastAcknowledged[static_cast<std::size_t>(game)] = coins;
        } else {
          ++refused;
        }
      }
    });
  }
  for (auto& game : games) {
    game.join();
  }
  EXPECT_EQ(refused, 0);
  std::size_t committed = 0;
  std::size_t largest = 0;
  for (const std::size_t batch : batches) {
    committed += batch;
    largest = std::max(largest, batch);
  }
  // The batches must add up to 24 * 15 = 360, each write counted exactly once.
  EXPECT_EQ(committed, static_cast<std::size_t>(kGames * kWritesEach));
  EXPECT_GT(largest, 1u) << "no two writes shared a commit";
  EXPECT_LT(batches.size(), committed) << "every write had a sync of its own";
  // Read through a connection of its own: what the answers acknowledged is in the file.
  const auto reader = server.openConnection();
  for (int game = 0; game < kGames; ++game) {
    auto statement = reader->prepare("SELECT coins, coins_rev FROM accounts WHERE device_id = ?1");
    statement.bind(1, devices[static_cast<std::size_t>(game)].id);
    ASSERT_TRUE(statement.step());
    EXPECT_EQ(statement.integer(0), lastAcknowledged[static_cast<std::size_t>(game)]);
    // One revision per write: 15 shows that sharing a commit did not merge or skip a game's
    // writes.
    EXPECT_EQ(statement.integer(1), kWritesEach);
  }
}

}  // namespace
}  // namespace pillowick::server::testing
