// Many games writing at once: 16 client threads, each writing the balances of its own devices in
// turn. Whatever the interleaving, each device's last accepted write is what the store holds.
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "InProcessServer.h"

namespace pillowick::server::testing {
namespace {

constexpr int kThreads = 16;
constexpr int kDevicesPerThread = 4;
constexpr int kWritesPerThread = 240;  // 3840 writes in all, plus reads

Device deviceOf(int thread, int index) {
  return {"load-" + std::to_string(thread) + "-" + std::to_string(index),
          "password-" + std::to_string(thread * 100 + index)};
}

TEST(ConcurrencyTest, EveryDevicesLastWriteIsWhatTheStoreHolds) {
  InProcessServer server;
  {
    GameClient client = server.client();
    for (int thread = 0; thread < kThreads; ++thread) {
      for (int index = 0; index < kDevicesPerThread; ++index) {
        ASSERT_EQ(client.registerDevice(deviceOf(thread, index)).body, "false");
      }
    }
  }

  std::vector<std::vector<std::int64_t>> lastWritten(
      kThreads, std::vector<std::int64_t>(kDevicesPerThread, 500));
  std::vector<int> refusals(kThreads, 0);
  std::vector<std::thread> clients;
  for (int thread = 0; thread < kThreads; ++thread) {
    clients.emplace_back([&, thread] {
      GameClient client = server.client();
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
        if (write % 16 == 0) {
          // Reads interleave with other threads' writes and must not disturb them.
          if (!client.getCoins(deviceOf(thread, index)).accepted()) {
            ++refusals[thread];
          }
        }
      }
    });
  }
  for (auto& client : clients) {
    client.join();
  }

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
