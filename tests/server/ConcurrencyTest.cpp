// Many games writing at once: 16 client threads, each writing the balances of its own devices in
// turn, while more games send their ad and play-time reports. Whatever the interleaving, each
// device's last accepted write is what the store holds, and every report is kept.
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "InProcessServer.h"

namespace pillowick::server::testing {
namespace {

// One client registers all the devices, then the writer and reporter threads run together against
// one server, and the checks start once every thread has been joined. Each device is written by a
// single thread, so the last value that thread had accepted is the one the store must hold.
// Threads note their results in slots of their own, which the main thread reads after the joins.
constexpr int kThreads = 16;
constexpr int kDevicesPerThread = 4;
// Spread over four devices, this gives each device 60 writes.
constexpr int kWritesPerThread = 240;  // 3840 writes in all, plus reads
constexpr int kReportThreads = 4;
constexpr int kReportsPerThread = 120;  // half ad reports, half play-time reports

// Writers use thread numbers 0 to 15 and reporters 16 to 19, so their device ids do not collide.
Device deviceOf(int thread, int index) {
  return {"load-" + std::to_string(thread) + "-" + std::to_string(index),
          "password-" + std::to_string(thread * 100 + index)};
}

TEST(ConcurrencyTest, EveryDevicesLastWriteIsWhatTheStoreHolds) {
  InProcessServer server;
  std::vector<std::string> reporterIds;
  {
    GameClient client = server.client();
    for (int thread = 0; thread < kThreads; ++thread) {
      for (int index = 0; index < kDevicesPerThread; ++index) {
        ASSERT_EQ(client.registerDevice(deviceOf(thread, index)).body, "false");
      }
    }
    for (int thread = 0; thread < kReportThreads; ++thread) {
      reporterIds.push_back(client.registerAndGetUserId(deviceOf(kThreads + thread, 0)));
    }
  }

  // Starts at 500, the balance of a new account, so the final comparison would hold even for a
  // device without an accepted write.
  std::vector<std::vector<std::int64_t>> lastWritten(
      kThreads, std::vector<std::int64_t>(kDevicesPerThread, 500));
  // Each thread touches only its own element and the vector is not resized, so no lock is needed.
  std::vector<int> refusals(kThreads, 0);
  std::vector<std::thread> clients;
  for (int thread = 0; thread < kThreads; ++thread) {
    // `thread` is captured by value because the loop goes on changing it while the new thread
    // runs. The rest is captured by reference and outlives the threads.
    clients.emplace_back([&, thread] {
      GameClient client = server.client();
      // Seeded with the thread number, so a thread draws the same values in each run; only the
      // interleaving differs.
      std::mt19937 random(static_cast<unsigned>(thread));
      std::uniform_int_distribution<std::int64_t> coins(0, 2000000);
      for (int write = 0; write < kWritesPerThread; ++write) {
        const int index = write % kDevicesPerThread;
        const std::int64_t value = coins(random);
        if (client.putCoins(deviceOf(thread, index), value).accepted()) {
          lastWritten[thread][index] = value;
        } else {
          ++refusals[thread];
        }
        // True for writes 0, 16, up to 224, so 15 reads per thread. Those numbers are multiples of
        // four, so the read is of the device at index 0.
        if (write % 16 == 0) {
          // Reads interleave with other threads' writes and must not disturb them.
          if (!client.getCoins(deviceOf(thread, index)).accepted()) {
            ++refusals[thread];
          }
        }
      }
    });
  }
  std::vector<int> refusedReports(kReportThreads, 0);
  for (int thread = 0; thread < kReportThreads; ++thread) {
    clients.emplace_back([&, thread] {
      GameClient client = server.client();
      const Device device = deviceOf(kThreads + thread, 0);
      for (int report = 0; report < kReportsPerThread; ++report) {
        const Answer answer =
            report % 2 == 0
                ? client.post("putAdAdv.php", {{"user_id", reporterIds[thread]},
                                               {"ad_type", "21"},
                                               {"coins", std::to_string(report)}})
                : client.post("putPlaytime.php", withIdentity(device, {{"play_time", "60"}}));
        if (!answer.accepted()) {
          ++refusedReports[thread];
        }
      }
    });
  }
  // The joins also make the threads' last writes to the result vectors visible here.
  for (auto& client : clients) {
    client.join();
  }
  for (int thread = 0; thread < kReportThreads; ++thread) {
    EXPECT_EQ(refusedReports[thread], 0) << "reporter " << thread;
  }
  // Four reporters send 120 reports each, half of either kind: 240 rows in each table.
  EXPECT_EQ(server.rowCount("ad_reports"), kReportThreads * kReportsPerThread / 2);
  EXPECT_EQ(server.rowCount("playtime_reports"), kReportThreads * kReportsPerThread / 2);

  GameClient client = server.client();
  for (int thread = 0; thread < kThreads; ++thread) {
    EXPECT_EQ(refusals[thread], 0) << "thread " << thread;
    for (int index = 0; index < kDevicesPerThread; ++index) {
      const Device device = deviceOf(thread, index);
      const std::int64_t expected = lastWritten[thread][index];
      EXPECT_EQ(server.store().accounts().findByDevice(device.id)->coins, expected) << device.id;
      EXPECT_EQ(client.getCoins(device).value("coins"), std::to_string(expected)) << device.id;
    }
  }
}

}  // namespace
}  // namespace pillowick::server::testing
