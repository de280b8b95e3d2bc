// Requests per second and latency percentiles of getCoins.php and putCoins.php (also with the write id
// the game sends), measured by a
// bounded load generator: a fixed number of requests from several client threads, each thread a
// game with its own devices and one kept-alive connection, against a server on 127.0.0.1 that runs
// with the production limits, work factor and durability (a full sync at every balance write).
// Each runs on a SQLite file and, when PostgreSQL is installed, on a PostgreSQL database of a
// cluster the program starts (names end in /sqlite or /postgresql).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PostgresCluster.h"
#include "server/GameServer.h"
#include "server/GameStore.h"

namespace pillowick::server {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kDevicesPerClient = 4;
constexpr int kMaxClients = 16;

// One server for the whole run; its devices are registered (and their passwords verified) once.
class LoadTarget {
 public:
  explicit LoadTarget(StoreKind kind) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pillowick-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot create a temporary directory");
    }
    directory_ = pattern;
    ServerLimits limits;
    // Every device here registers from 127.0.0.1; the limits per source are measured by
    // bench_server_scale, which plays from many addresses.
    const TokenRate unlimited{1e9, 1e9};
    limits.abuse = {unlimited, unlimited, unlimited, unlimited};
    const StoreAddress address = kind == StoreKind::PostgreSql
                                     ? testing::PostgresCluster::shared()->createDatabase()
                                     : StoreAddress::sqliteFile(directory_ / "bench.db");
    store_ = std::make_unique<GameStore>(address, clock_,
                                         GameStoreOptions{limits.workerThreads + 1});
    server_ = std::make_unique<GameServer>(*store_, clock_, limits);
    port_ = server_->bind("127.0.0.1", 0).value();
    serving_ = std::thread([this] { server_->serve(); });
    while (!server_->isServing()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    httplib::Client client("127.0.0.1", port_);
    for (int device = 0; device < kMaxClients * kDevicesPerClient; ++device) {
      client.Post("/createDevice.php",
                  httplib::Params{{"device_id", deviceId(device)}, {"device_password", "bench"}});
    }
  }
  ~LoadTarget() {
    server_->stop();
    serving_.join();
    server_.reset();
    store_.reset();
    std::filesystem::remove_all(directory_);
  }

  static std::string deviceId(int device) { return "bench-device-" + std::to_string(device); }
  [[nodiscard]] int port() const { return port_; }

 private:
  std::filesystem::path directory_;
  SystemClock clock_;
  std::unique_ptr<GameStore> store_;
  std::unique_ptr<GameServer> server_;
  std::thread serving_;
  int port_ = 0;
};

LoadTarget& target(StoreKind kind) {
  static std::map<StoreKind, std::unique_ptr<LoadTarget>> targets;
  auto& instance = targets[kind];
  if (!instance) {
    instance = std::make_unique<LoadTarget>(kind);
  }
  return *instance;
}

struct BatchResult {
  std::vector<double> latenciesMicroseconds;
  double seconds = 0.0;
  int failures = 0;
};

// Whether balance writes also name themselves with a fresh write_id, as the game's writes do.
enum class WriteId { None, Fresh };

// Sends `requests` requests to `endpoint` from `clients` threads and times each one.
BatchResult runBatch(int port, const std::string& endpoint, int clients, int requests,
                     WriteId writeId) {
  BatchResult result;
  std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
  std::atomic<int> failures{0};
  std::atomic<int> next{0};
  const auto start = SteadyClock::now();
  std::vector<std::thread> threads;
  for (int client = 0; client < clients; ++client) {
    threads.emplace_back([&, client] {
      httplib::Client http("127.0.0.1", port);
      http.set_keep_alive(true);
      // As the game's HTTP client does; without it Nagle's algorithm holds back the body.
      http.set_tcp_nodelay(true);
      http.set_read_timeout(10, 0);
      auto& mine = latencies[static_cast<std::size_t>(client)];
      for (int request = next++; request < requests; request = next++) {
        const std::string device =
            LoadTarget::deviceId(client * kDevicesPerClient + request % kDevicesPerClient);
        httplib::Params fields{{"device_id", device}, {"device_password", "bench"}};
        if (endpoint == "putCoins.php") {
          fields.emplace("coins", std::to_string(1000 + request));
          if (writeId == WriteId::Fresh) {
            fields.emplace("write_id", "bench-" + std::to_string(request));
          }
        } else {
          fields.emplace("device_type", "and");
        }
        const auto sent = SteadyClock::now();
        const auto answer = http.Post("/" + endpoint, fields);
        mine.push_back(
            std::chrono::duration<double, std::micro>(SteadyClock::now() - sent).count());
        if (!answer || answer->status != 200 ||
            answer->body.find(R"("error":"false")") == std::string::npos) {
          ++failures;
        }
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  result.seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
  for (auto& mine : latencies) {
    result.latenciesMicroseconds.insert(result.latenciesMicroseconds.end(), mine.begin(),
                                        mine.end());
  }
  result.failures = failures;
  return result;
}

double percentile(std::vector<double> values, double fraction) {
  if (values.empty()) {
    return 0.0;
  }
  const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rank),
                   values.end());
  return values[rank];
}

void measure(benchmark::State& state, StoreKind kind, const std::string& endpoint, int requests,
             WriteId writeId) {
  const int clients = static_cast<int>(state.range(0));
  const int port = target(kind).port();  // set up outside the timed batches
  BatchResult result;
  for (auto _ : state) {
    result = runBatch(port, endpoint, clients, requests, writeId);
    state.SetIterationTime(result.seconds);
  }
  if (result.failures > 0) {
    state.SkipWithError("some requests were not accepted");
  }
  state.counters["requests_per_second"] = static_cast<double>(requests) / result.seconds;
  state.counters["p50_us"] = percentile(result.latenciesMicroseconds, 0.50);
  state.counters["p90_us"] = percentile(result.latenciesMicroseconds, 0.90);
  state.counters["p99_us"] = percentile(result.latenciesMicroseconds, 0.99);
}

// Client threads 1, 8 and 16; one batch an iteration; five batches give the median.
void batches(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(1)
      ->Arg(8)
      ->Arg(16)
      ->Iterations(1)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

struct Load {
  const char* name;
  const char* endpoint;
  int requests;
  WriteId writeId;
};

constexpr Load kLoads[] = {
    {"GetCoins", "getCoins.php", 20000, WriteId::None},
    {"PutCoins", "putCoins.php", 4000, WriteId::None},
    {"PutCoinsWithWriteId", "putCoins.php", 4000, WriteId::Fresh},
};

void registerLoads(StoreKind kind, const std::string& storeName) {
  for (const Load& load : kLoads) {
    benchmark::RegisterBenchmark((std::string(load.name) + "/" + storeName).c_str(),
                                 [kind, load](benchmark::State& state) {
                                   measure(state, kind, load.endpoint, load.requests,
                                           load.writeId);
                                 })
        ->Apply(batches);
  }
}

}  // namespace
}  // namespace pillowick::server

int main(int argc, char** argv) {
  using namespace pillowick::server;
  benchmark::Initialize(&argc, argv);
  registerLoads(StoreKind::SqliteFile, "sqlite");
  if (testing::PostgresCluster::shared() != nullptr) {
    registerLoads(StoreKind::PostgreSql, "postgresql");
  } else {
    std::cerr << "bench_server: no PostgreSQL runs: "
              << testing::PostgresCluster::unavailableReason() << '\n';
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
