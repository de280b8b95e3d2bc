// The store workers' line: sources take turns, so one that floods does not hold up the others.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "server/WorkerPool.h"

namespace pillowick::server::testing {
namespace {

TEST(WorkerPoolTest, SourcesTakeTurnsAndEachKeepsItsOrder) {
  WorkerPool pool(1, 100);
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  std::vector<std::string> ran;
  // The only thread is held, so everything below waits in the line.
  ASSERT_TRUE(pool.post("held", [&] {
    std::unique_lock lock(mutex);
    released.wait(lock, [&] { return release; });
  }));
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(pool.post("flood", [&, i] {
      std::lock_guard lock(mutex);
      ran.push_back("flood" + std::to_string(i));
    }));
  }
  ASSERT_TRUE(pool.post("honest", [&] {
    std::lock_guard lock(mutex);
    ran.push_back("honest");
  }));
  EXPECT_GE(pool.waiting(), 5u);
  {
    std::lock_guard lock(mutex);
    release = true;
  }
  released.notify_all();
  pool.shutdown();
  EXPECT_EQ(ran, (std::vector<std::string>{"flood0", "honest", "flood1", "flood2", "flood3"}));
}

TEST(WorkerPoolTest, AFullLineRefusesTheTask) {
  WorkerPool pool(1, 1);
  std::mutex mutex;
  std::unique_lock hold(mutex);
  ASSERT_TRUE(pool.post("a", [&] { std::lock_guard wait(mutex); }));
  // The thread may not have taken the first task yet; either way two more cannot both fit.
  const bool second = pool.post("a", [] {});
  const bool third = pool.post("b", [] {});
  EXPECT_FALSE(second && third);
  hold.unlock();
  pool.shutdown();
  EXPECT_FALSE(pool.post("a", [] {})) << "a stopped pool takes nothing";
}

}  // namespace
}  // namespace pillowick::server::testing
