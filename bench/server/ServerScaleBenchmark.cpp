// The server binary at scale, as a separate process on 127.0.0.1 with its production limits:
// durable balance writes at 64 clients (beside a baseline build when PILLOWICK_BASELINE_SERVER
// names one), getCoins.php with 10,000 idle kept-alive connections open (and the server's resident
// memory for them), honest clients under a flood of wrong passwords or registrations from one
// address, under 64 slowloris and 500 idle connections, endless header lines, SIGTERM with 64 slow
// clients attached, and kill -9 cycles under load. Every loop is bounded in count and time.
//
// Clients come from many loopback addresses (127.0.x.y), as players come from many addresses;
// the flood comes from one.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ServerProcess.h"
#include "TempDirectory.h"

namespace pillowick::server {
namespace {

using testing::ServerProcess;
using testing::TempDirectory;
using SteadyClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Sizes the honest load, the flood's thread count and the number of devices most targets register.
// Client numbers double as device numbers, so a Target needs at least as many devices as the
// clients later played against it.
constexpr int kActiveClients = 64;

std::string sourceAddress(int index) {
  return "127.0." + std::to_string(1 + index / 250) + "." + std::to_string(2 + index % 250);
}

// One kept-alive HTTP/1.1 connection from a chosen loopback address.
class Connection {
 public:
  // Nothing is thrown when a step fails: a refused connect leaves open_ false, after which send
  // sends nothing and post returns nothing. SOCK_CLOEXEC keeps the socket out of programs this
  // process execs later.
  Connection(int port, const std::string& from) {
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Turns off Nagle's algorithm, which could hold back a small request until earlier data is
    // acknowledged and so add waiting to the measured latencies.
    const int yes = 1;
    ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    // Only the address is chosen; the port stays zero, so the kernel picks a free one for each
    // connection.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    ::bind(socket_, reinterpret_cast<const sockaddr*>(&local), sizeof local);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<std::uint16_t>(port));
    remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    open_ = ::connect(socket_, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) == 0;
  }
  ~Connection() { ::close(socket_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  [[nodiscard]] bool open() const { return open_; }

  // One ::send may take only part of the bytes, so the loop drops what was taken and goes on with
  // the rest. MSG_NOSIGNAL makes writing to a connection the server has closed return an error
  // instead of raising SIGPIPE, which would end the benchmark. After the first failure open_ stays
  // false and later calls return at once.
  bool send(std::string_view bytes) {
    while (open_ && !bytes.empty()) {
      const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) {
        open_ = false;
        break;
      }
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return open_;
  }

  // Posts a form; the status and body of the answer, or nothing when the connection failed.
  std::optional<std::pair<int, std::string>> post(const std::string& path, const std::string& form) {
    // The form goes out as given, so callers must pass text that needs no further form encoding.
    // Content-Length is its size in bytes, and with no Connection header HTTP/1.1 keeps the
    // connection open for the next post.
    const std::string request = "POST " + path +
                                " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                                "application/x-www-form-urlencoded\r\nContent-Length: " +
                                std::to_string(form.size()) + "\r\n\r\n" + form;
    if (!send(request)) {
      return std::nullopt;
    }
    return readAnswer();
  }

 private:
  // Tries to cut one whole answer from pending_ and reads more only when that fails, so an answer
  // may arrive in any number of pieces. An answer without a Content-Length in either spelling is
  // taken to have an empty body.
  std::optional<std::pair<int, std::string>> readAnswer() {
    for (;;) {
      const auto headerEnd = pending_.find("\r\n\r\n");
      if (headerEnd != std::string::npos) {
        const std::string head = pending_.substr(0, headerEnd);
        std::size_t length = 0;
        for (const char* name : {"Content-Length: ", "content-length: "}) {
          const auto at = head.find(name);
          if (at != std::string::npos) {
            length = std::stoul(head.substr(at + std::char_traits<char>::length(name)));
          }
        }
        // The 4 is the blank line's "\r\n\r\n". With headerEnd at 60 and a length of 20, the
        // answer is complete once 84 bytes are pending. The status follows the nine characters of
        // "HTTP/1.1 ", so "HTTP/1.1 200 OK" gives 200.
        if (pending_.size() >= headerEnd + 4 + length) {
          const int status = std::stoi(head.substr(9, 3));
          std::string body = pending_.substr(headerEnd + 4, length);
          pending_.erase(0, headerEnd + 4 + length);
          return std::make_pair(status, std::move(body));
        }
      }
      pollfd ready{socket_, POLLIN, 0};
      // Ten seconds is the limit for each wait, not for the whole answer. A timeout leaves open_
      // true, and a late answer would then be read as the answer to the next request; play and
      // Flood avoid that by opening a new connection after a failure.
      if (::poll(&ready, 1, 10000) <= 0) {
        return std::nullopt;
      }
      char buffer[8192];
      const ssize_t count = ::recv(socket_, buffer, sizeof buffer, 0);
      if (count <= 0) {
        open_ = false;
        return std::nullopt;
      }
      pending_.append(buffer, static_cast<std::size_t>(count));
    }
  }

  int socket_ = -1;
  bool open_ = false;
  // Bytes received but not yet handed out. Whatever follows one answer stays here for the next
  // call.
  std::string pending_;
};

std::filesystem::path newServer() { return PILLOWICK_SERVER_BINARY; }

// An unset variable, an empty one and a path that does not exist all count as having no baseline.
std::optional<std::filesystem::path> baselineServer() {
  const char* path = std::getenv("PILLOWICK_BASELINE_SERVER");
  if (path == nullptr || *path == '\0' || !std::filesystem::exists(path)) {
    return std::nullopt;
  }
  return std::filesystem::path(path);
}

// Reads the kernel's line of the form "VmRSS:    12345 kB"; stoll skips the leading blanks and
// stops at the unit. Returns -1 when the process has no status file or no such line.
std::int64_t residentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) {
      return std::stoll(line.substr(6));
    }
  }
  return -1;
}

std::string deviceId(int device) { return "scale-device-" + std::to_string(device); }

// Registration and every later honest request build their credentials here, so the two always
// match.
std::string identity(int device) {
  return "device_id=" + deviceId(device) + "&device_password=scale-password";
}

// A server process with `devices` registered (each from its own address) and their passwords
// verified once.
class Target {
 public:
  // Both posts use the device's own address, the same one play gives the client of that number.
  // This happens before any load is timed, so registration and the first password check stay out
  // of the latencies.
  Target(const std::filesystem::path& binary, int devices) {
    server_ = std::make_unique<ServerProcess>(binary, directory_.path() / "scale.db",
                                              std::vector<std::string>{});
    for (int device = 0; device < devices; ++device) {
      Connection connection(port(), sourceAddress(device));
      connection.post("/createDevice.php", identity(device));
      connection.post("/getCoins.php", identity(device) + "&device_type=and");
    }
  }
  [[nodiscard]] int port() const { return server_->port(); }
  [[nodiscard]] ServerProcess& process() { return *server_; }

 private:
  // Declared before server_, so it is destroyed after it and the database's directory outlives the
  // server object.
  TempDirectory directory_;
  std::unique_ptr<ServerProcess> server_;
};

// Latencies include requests that failed. The seconds run from before the first thread starts to
// the last join, so opening the connections counts in them but not in the latencies.
struct Load {
  std::vector<double> latenciesMicroseconds;
  double seconds = 0;
  int failures = 0;
};

// `clients` threads, each a game on its own address and connection, `requests` in all.
Load play(int port, const std::string& endpoint, int clients, int requests) {
  Load load;
  // Sized before the threads start and never resized; each thread appends only to its own inner
  // vector, so no lock is needed.
  std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
  std::atomic<int> next{0};
  std::atomic<int> failures{0};
  const auto start = SteadyClock::now();
  std::vector<std::thread> threads;
  for (int client = 0; client < clients; ++client) {
    threads.emplace_back([&, client] {
      auto connection = std::make_unique<Connection>(port, sourceAddress(client));
      // Each number is taken once. For putCoins it also makes each balance distinct: 6000 requests
      // write 1000 to 6999.
      for (int request = next++; request < requests; request = next++) {
        std::string form = identity(client);
        form += endpoint == "/putCoins.php" ? "&coins=" + std::to_string(1000 + request)
                                            : "&device_type=and";
        const auto sent = SteadyClock::now();
        const auto answer = connection->post(endpoint, form);
        latencies[static_cast<std::size_t>(client)].push_back(
            std::chrono::duration<double, std::micro>(SteadyClock::now() - sent).count());
        // An answer with status 200 still fails when its body lacks the "error":"false" marker.
        // After any failure the client carries on over a new connection, as the old one may be
        // closed or have an answer outstanding.
        if (!answer || answer->first != 200 ||
            answer->second.find(R"("error":"false")") == std::string::npos) {
          ++failures;
          connection = std::make_unique<Connection>(port, sourceAddress(client));
        }
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  load.seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
  for (auto& mine : latencies) {
    load.latenciesMicroseconds.insert(load.latenciesMicroseconds.end(), mine.begin(), mine.end());
  }
  load.failures = failures;
  return load;
}

// Takes a copy because nth_element reorders its input. The rank is rounded down: for 6000 values
// and 0.99, 0.99 * 5999 = 5939.01 selects index 5939 in sorted order. An empty set gives 0.
double percentile(std::vector<double> values, double fraction) {
  if (values.empty()) {
    return 0;
  }
  const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rank),
                   values.end());
  return values[rank];
}

void report(benchmark::State& state, const Load& load, int requests) {
  // Called once, after the loop, which fits the single iteration set by once(). With more
  // iterations only the last Load would be reported.
  state.SetIterationTime(load.seconds);
  state.counters["requests_per_second"] = static_cast<double>(requests) / load.seconds;
  state.counters["p50_us"] = percentile(load.latenciesMicroseconds, 0.50);
  state.counters["p90_us"] = percentile(load.latenciesMicroseconds, 0.90);
  state.counters["p99_us"] = percentile(load.latenciesMicroseconds, 0.99);
  state.counters["failures"] = load.failures;
}

// Enough descriptors for the idle connections the benchmarks hold.
void raiseDescriptorLimit() {
  // A process may raise its soft limit up to the hard limit without privileges, so the hard limit
  // is the real ceiling on open connections.
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
}

void measureDurableWrites(benchmark::State& state, const std::filesystem::path& binary) {
  constexpr int kRequests = 6000;
  Target target(binary, kActiveClients);
  Load load;
  for (auto _ : state) {
    load = play(target.port(), "/putCoins.php", kActiveClients, kRequests);
  }
  report(state, load, kRequests);
}

void DurablePutCoins64(benchmark::State& state) { measureDurableWrites(state, newServer()); }

void DurablePutCoins64Baseline(benchmark::State& state) {
  const auto baseline = baselineServer();
  if (!baseline) {
    // SkipWithError does not leave the function. The loop below then runs no rounds, and the
    // explicit return keeps the measurement from starting.
    state.SkipWithError("PILLOWICK_BASELINE_SERVER names no server binary");
    for (auto _ : state) {
    }
    return;
  }
  measureDurableWrites(state, *baseline);
}

// Opens `count` idle kept-alive connections, each having sent one request, from many addresses.
std::vector<std::unique_ptr<Connection>> idleConnections(int port, int count) {
  std::vector<std::unique_ptr<Connection>> idle;
  idle.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    idle.push_back(std::make_unique<Connection>(port, sourceAddress(1000 + i / 100)));
    idle.back()->send("GET /ping HTTP/1.1\r\nHost: x\r\n\r\n");
  }
  return idle;
}

void GetCoins64With10000Idle(benchmark::State& state) {
  // Must come before the Target, since a child process inherits its limits when it starts. The
  // hard limit has to exceed 10,000 for all the idle connections to open in this process.
  raiseDescriptorLimit();
  constexpr int kRequests = 20000;
  Target target(newServer(), kActiveClients);
  // Taken after the 64 devices are registered, so their cost is not charged to the idle
  // connections.
  const auto before = residentKilobytes(target.process().pid());
  // Not used again by name, but it must live to the end of the function, because its destruction
  // closes the connections.
  auto idle = idleConnections(target.port(), 10000);
  // Gives the server time to accept the connections and answer their pings before its memory is
  // read.
  std::this_thread::sleep_for(500ms);
  const auto after = residentKilobytes(target.process().pid());
  Load load;
  for (auto _ : state) {
    load = play(target.port(), "/getCoins.php", kActiveClients, kRequests);
  }
  report(state, load, kRequests);
  // VmRSS is in KiB, so a growth of 51,200 shows as 50 MiB, about 5 KiB for each of the 10,000
  // connections.
  state.counters["idle_connections_rss_mib"] = static_cast<double>(after - before) / 1024.0;
}

// `kActiveClients` connections from one address posting `path` as fast as answers come. They run
// in a process of their own, so the honest clients' latencies measure the server and not the
// flood's threads taking this process's CPU time and allocator.
class Flood {
 public:
  // Two pipes join the processes: closing `stop` in the parent ends the flood, and `count` brings
  // back the number of requests. If a pipe or the fork fails, pid_ stays -1, no flood runs and
  // finish returns 0.
  Flood(int port, const std::string& path, bool wrongPassword) {
    int stop[2];
    int count[2];
    if (::pipe(stop) != 0 || ::pipe(count) != 0) {
      return;
    }
    // Fork copies only the calling thread, and a lock held by another would stay locked in the
    // child. play has joined its threads before the flood is built.
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(stop[1]);
      ::close(count[0]);
      // The child has to close its own copy of stop[1] first, or the read in run would never see
      // the end of the pipe. Leaving through _exit skips the exit handlers and buffered output
      // copied from the parent.
      const int sent = run(port, path, wrongPassword, stop[0]);
      ::write(count[1], &sent, sizeof sent);
      ::_exit(0);
    }
    ::close(stop[0]);
    ::close(count[1]);
    stop_ = stop[1];
    count_ = count[0];
  }
  ~Flood() { finish(); }
  Flood(const Flood&) = delete;
  Flood& operator=(const Flood&) = delete;

  // Stops the flood; the requests it sent.
  int finish() {
    if (pid_ > 0) {
      ::close(stop_);
      int sent = 0;
      if (::read(count_, &sent, sizeof sent) == static_cast<ssize_t>(sizeof sent)) {
        sent_ = sent;
      }
      ::close(count_);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    return sent_;
  }

 private:
  // In the child: floods until the parent closes `stop`.
  static int run(int port, const std::string& path, bool wrongPassword, int stop) {
    std::atomic<bool> flooding{true};
    std::atomic<int> requests{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kActiveClients; ++i) {
      threads.emplace_back([&, i] {
        auto connection = std::make_unique<Connection>(port, "127.0.200.1");
        // Bounds the flood even if the parent never stops it: 64 threads of 100,000 requests make
        // at most 6.4 million, which fits an int.
        for (int n = 0; flooding && n < 100000; ++n) {
          // No name repeats within a flood (thread 3's eighteenth request uses flood-3-17), so a
          // registration flood asks for a new device each time.
          const std::string device = "flood-" + std::to_string(i) + "-" + std::to_string(n);
          const std::string form = "device_id=" + device + "&device_password=" +
                                   (wrongPassword ? "wrong&device_type=and" : "x");
          if (!connection->post(path, form)) {
            connection = std::make_unique<Connection>(port, "127.0.200.1");
          }
          // Counts attempts, including those that got no answer.
          ++requests;
        }
      });
    }
    char ignored = 0;
    // The parent writes nothing to this pipe, so the read blocks until the parent's end closes and
    // then returns 0.
    while (::read(stop, &ignored, 1) > 0) {
    }
    flooding = false;
    for (auto& thread : threads) {
      thread.join();
    }
    return requests;
  }

  pid_t pid_ = -1;
  int stop_ = -1;
  int count_ = -1;
  int sent_ = 0;
};

// Honest getCoins.php at 64 clients, quiet and while one address floods.
void measureUnderFlood(benchmark::State& state, const std::string& floodPath, bool wrongPassword) {
  constexpr int kRequests = 10000;
  Target target(newServer(), kActiveClients);
  // Runs against the same server and database as the busy load, so the ratio reported below
  // compares only the presence of the flood.
  const Load quiet = play(target.port(), "/getCoins.php", kActiveClients, kRequests);
  Flood flood(target.port(), floodPath, wrongPassword);
  // Lets the child start its threads and connect, so that the timed load meets a flood already
  // under way.
  std::this_thread::sleep_for(200ms);
  Load busy;
  for (auto _ : state) {
    busy = play(target.port(), "/getCoins.php", kActiveClients, kRequests);
  }
  const int floodRequests = flood.finish();
  report(state, busy, kRequests);
  state.counters["quiet_p99_us"] = percentile(quiet.latenciesMicroseconds, 0.99);
  // A quiet p99 of 400 and a busy one of 1000 give 2.5.
  state.counters["p99_over_quiet"] =
      percentile(busy.latenciesMicroseconds, 0.99) / percentile(quiet.latenciesMicroseconds, 0.99);
  state.counters["flood_requests"] = floodRequests;
}

void GetCoins64UnderWrongPasswordFlood(benchmark::State& state) {
  measureUnderFlood(state, "/getCoins.php", true);
}

void GetCoins64UnderRegistrationFlood(benchmark::State& state) {
  measureUnderFlood(state, "/createDevice.php", false);
}

void GetCoins64With64SlowlorisAnd500Idle(benchmark::State& state) {
  constexpr int kRequests = 10000;
  Target target(newServer(), kActiveClients);
  auto idle = idleConnections(target.port(), 500);
  std::vector<std::unique_ptr<Connection>> slow;
  for (int i = 0; i < 64; ++i) {
    slow.push_back(std::make_unique<Connection>(target.port(), "127.0.201.1"));
    // The blank line that ends the headers is never sent, so the server is left with an unfinished
    // request on each of these connections.
    slow.back()->send("POST /putCoins.php HTTP/1.1\r\nHost: x\r\n");
  }
  std::atomic<bool> trickling{true};
  std::thread trickle([&] {
    // One hundred rounds of 100 ms keep the trickle going for about ten seconds at most. Only this
    // thread touches `slow` while it runs, so it needs no lock; a connection the server has closed
    // just ignores further sends.
    for (int round = 0; trickling && round < 100; ++round) {
      for (auto& connection : slow) {
        connection->send("X");  // a byte now and then, as a slowloris does
      }
      std::this_thread::sleep_for(100ms);
    }
  });
  Load load;
  for (auto _ : state) {
    load = play(target.port(), "/getCoins.php", kActiveClients, kRequests);
  }
  // Must precede the join, which then waits for little more than one sleep, and the join must
  // precede the destruction of `slow`.
  trickling = false;
  trickle.join();
  report(state, load, kRequests);
}

void EndlessHeaderLines(benchmark::State& state) {
  Target target(newServer(), 1);
  const auto before = residentKilobytes(target.process().pid());
  std::size_t accepted = 0;
  for (auto _ : state) {
    Connection connection(target.port(), "127.0.202.1");
    connection.send("GET /ping HTTP/1.1\r\nHost: x\r\n");
    // A line is 10 + 1000 + 2 = 1012 bytes, so 300,000 of them cap the run at 303,600,000 bytes
    // should the server never close the connection.
    const std::string line = "X-Filler: " + std::string(1000, 'f') + "\r\n";
    for (int i = 0; i < 300000 && connection.send(line); ++i) {
      // Counts what the local kernel accepted, which can include bytes still in socket buffers
      // that the server has not read.
      accepted += line.size();
    }
  }
  // The connection has been closed by now, so this shows what the server still holds afterwards
  // and not its peak.
  const auto after = residentKilobytes(target.process().pid());
  state.counters["bytes_sent_before_cut"] = static_cast<double>(accepted);
  state.counters["rss_growth_mib"] = static_cast<double>(after - before) / 1024.0;
}

void SigtermWith64SlowClients(benchmark::State& state) {
  for (auto _ : state) {
    // Built anew in each iteration, because the iteration ends with this server being told to
    // exit.
    Target target(newServer(), 1);
    std::vector<std::unique_ptr<Connection>> slow;
    for (int i = 0; i < 64; ++i) {
      slow.push_back(std::make_unique<Connection>(target.port(), "127.0.203.1"));
      slow.back()->send("POST /putCoins.php HTTP/1.1\r\nHost: x\r\n");
    }
    const auto signalled = SteadyClock::now();
    target.process().sendSignal(SIGTERM);
    // `slow` is still in scope, so the clients stay attached for the whole shutdown. If the server
    // has not exited within 30 seconds, exit_code is -1 and the time is about the full wait.
    const auto exitCode = target.process().waitForExit(30s);
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - signalled).count();
    state.SetIterationTime(seconds);
    state.counters["exit_seconds"] = seconds;
    state.counters["exit_code"] = exitCode ? *exitCode : -1;
  }
}

// Writers keep writing while the server is killed and restarted; after each restart every
// acknowledged balance must be there (a later unacknowledged one may be too).
void KillNineCyclesUnderLoad(benchmark::State& state) {
  constexpr int kCycles = 30;
  constexpr int kWriters = 16;
  TempDirectory directory;
  const auto database = directory.path() / "kill.db";
  int lost = 0;
  int acknowledged = 0;
  for (auto _ : state) {
    // Per writer: the last acknowledged balance, and those sent after it whose answer was lost
    // (any of them may be on disk, since a write can be applied and its answer lost).
    std::vector<std::int64_t> lastAcknowledged(kWriters, -1);
    // Carried across the cycles of an iteration, as an unanswered write from one cycle may still
    // be the stored balance after the next. Each writer touches only its own entry, and the checks
    // read the entries after the writers are joined.
    std::vector<std::vector<std::int64_t>> unanswered(kWriters);
    {
      // This server only registers the writers. It is asked to stop and its scope ends before the
      // first cycle opens the same database.
      ServerProcess first(newServer(), database, {});
      for (int writer = 0; writer < kWriters; ++writer) {
        Connection connection(first.port(), sourceAddress(writer));
        connection.post("/createDevice.php", identity(writer));
      }
      first.sendSignal(SIGTERM);
      (void)first.waitForExit(10s);
    }
    std::int64_t coins = 1;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
      ServerProcess server(newServer(), database, {});
      std::atomic<bool> writing{true};
      std::vector<std::thread> writers;
      for (int writer = 0; writer < kWriters; ++writer) {
        // Gives each writer its own range in each cycle. In the third cycle coins is 20,000,001,
        // so writer 3 starts at 20,300,001. Sixteen ranges of 100,000 fit within the step of
        // 10,000,000, so a stored balance identifies one write.
        writers.emplace_back([&, writer, base = coins + writer * 100000] {
          Connection connection(server.port(), sourceAddress(writer));
          for (std::int64_t n = 0; writing && n < 100000; ++n) {
            auto& mine = unanswered[static_cast<std::size_t>(writer)];
            // Recorded before the post, so a write the server applied just before it was killed is
            // listed even though its answer never came.
            mine.push_back(base + n);
            const auto answer =
                connection.post("/putCoins.php", identity(writer) + "&coins=" + std::to_string(base + n));
            // The server is gone or silent, so the writer stops and leaves the value among the
            // unanswered ones.
            if (!answer) {
              return;
            }
            if (answer->second.find(R"("error":"false")") != std::string::npos) {
              lastAcknowledged[static_cast<std::size_t>(writer)] = base + n;
              // The acknowledged balance replaces the earlier ones, so finding any of those on
              // disk would now be a loss.
              mine.clear();
              ++acknowledged;
            }
          }
        });
      }
      std::this_thread::sleep_for(100ms);
      // SIGKILL cannot be caught, so the server gets no chance to finish or flush anything.
      // `writing` is cleared only after it has gone, which keeps the load on right up to the kill.
      server.sendSignal(SIGKILL);
      (void)server.waitForExit(10s);
      writing = false;
      for (auto& thread : writers) {
        thread.join();
      }
      // A new process opens the database just as the kill left it, so the balances it returns come
      // from what had reached the file system.
      ServerProcess check(newServer(), database, {});
      for (int writer = 0; writer < kWriters; ++writer) {
        Connection connection(check.port(), sourceAddress(writer));
        const auto answer = connection.post("/getCoins.php", identity(writer) + "&device_type=and");
        const auto at = answer ? answer->second.find(R"("coins":)") : std::string::npos;
        // The searched text is 8 characters long, so at + 8 is where the number starts. The -2 for
        // a failed read equals no balance ever sent, so it counts as lost for any writer with an
        // acknowledged write.
        const std::int64_t stored = at == std::string::npos ? -2 : std::stoll(answer->second.substr(at + 8));
        const auto w = static_cast<std::size_t>(writer);
        const auto& maybe = unanswered[w];
        // With 20,300,005 acknowledged and 20,300,006 unanswered, either passes and 20,300,004
        // counts as lost. A writer with no acknowledged write yet is skipped, as nothing was
        // promised to it.
        if (lastAcknowledged[w] >= 0 && stored != lastAcknowledged[w] &&
            std::find(maybe.begin(), maybe.end(), stored) == maybe.end()) {
          ++lost;
        }
      }
      check.sendSignal(SIGTERM);
      (void)check.waitForExit(10s);
      coins += 10000000;
    }
  }
  state.counters["cycles"] = kCycles;
  state.counters["acknowledged_writes"] = acknowledged;
  state.counters["acknowledged_lost"] = lost;
}

// A single iteration is enough, as each benchmark fixes its own amount of work. Manual time makes
// the result the seconds passed to SetIterationTime, which leaves out starting servers and
// registering devices.
void once(benchmark::internal::Benchmark* benchmark) {
  benchmark->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(DurablePutCoins64)->Apply(once);
BENCHMARK(DurablePutCoins64Baseline)->Apply(once);
BENCHMARK(GetCoins64With10000Idle)->Apply(once);
BENCHMARK(GetCoins64UnderWrongPasswordFlood)->Apply(once);
BENCHMARK(GetCoins64UnderRegistrationFlood)->Apply(once);
BENCHMARK(GetCoins64With64SlowlorisAnd500Idle)->Apply(once);
// Left without manual time, as is KillNineCyclesUnderLoad, because neither calls SetIterationTime.
BENCHMARK(EndlessHeaderLines)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SigtermWith64SlowClients)->Apply(once);
BENCHMARK(KillNineCyclesUnderLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pillowick::server

BENCHMARK_MAIN();
