/*
 * Brings the game server up, waits for a signal or for serving to end, and takes it down again.
 * Both ports are bound before the serving thread starts, the optional console follows once the
 * game server accepts connections, and the "listening on" line comes last. The calling thread does
 * no serving itself; it polls two flags set by the serving thread. Each return after that thread
 * has started must first stop the server and join it, because destroying a joinable std::thread
 * ends the process.
 */
#include "server/ServeCommand.h"

#include <sys/resource.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "server/GameServer.h"
#include "server/GameStore.h"
#include "server/ShutdownSignals.h"
#include "server/StoreError.h"
#include "server/console/ConsoleServer.h"

namespace pillowick::server {

namespace {

constexpr std::chrono::milliseconds kPollInterval{100};
constexpr std::chrono::seconds kStartLimit{10};

std::string urlHost(const std::string& host) {
  return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

// Every open connection is a descriptor, and idle kept-alive games hold theirs: take all the
// descriptors the system allows this process, not the shell's customary 1024.
void raiseDescriptorLimit() {
  rlimit limit{};
  // Raising the soft limit as far as the hard one needs no privilege. If either call fails, the
  // server carries on with the limit it has.
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
}
// The web console on its own listener and thread, while it lives.
class RunningConsole {
 public:
  RunningConsole(GameStore& store, const Clock& clock, std::chrono::seconds sessionTimeout)
      : console_(store, clock, console::ConsoleOptions{sessionTimeout}), server_(console_) {}
  // Also runs after a failed start: when the bind failed there is no thread to join, and when the
  // wait ran out the thread is stopped and joined here.
  ~RunningConsole() {
    server_.stop();
    if (serving_.joinable()) {
      serving_.join();
    }
  }
  // The serving thread holds this object's address, so the object must stay where it was built;
  // deleting the copies rules out moves too.
  RunningConsole(const RunningConsole&) = delete;
  RunningConsole& operator=(const RunningConsole&) = delete;

  // The port it serves on, or nothing (said on `err`) when it cannot listen there.
  std::optional<int> start(const console::ConsoleAddress& address, std::ostream& err) {
    const auto port = server_.bind(address.host, address.port);
    if (!port) {
      err << "pillowick-server: the console cannot listen on " << address.host << ":"
          << address.port << '\n';
      return std::nullopt;
    }
    serving_ = std::thread([this] { server_.serve(); });
    // Serving begins on the other thread, so success is reported only once it is seen. The steady
    // clock keeps a change of the system time from stretching or cutting the wait.
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (!server_.isServing() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!server_.isServing()) {
      err << "pillowick-server: the console did not start accepting connections\n";
      return std::nullopt;
    }
    return port;
  }

 private:
  // The order matters: server_ is built on console_, so console_ must be constructed before it and
  // destroyed after it.
  console::WebConsole console_;
  console::ConsoleServer server_;
  std::thread serving_;
};

}  // namespace

int runServe(const ServeOptions& options, std::ostream& out, std::ostream& err) {
  // Before any thread exists, so that every thread inherits the blocked signals.
  const ShutdownSignals signals;
  raiseDescriptorLimit();
  const SystemClock clock;
  ServerLimits limits;
  limits.maxConnectionsPerAddress = options.maxConnectionsPerAddress;
  limits.shutdownGrace = std::chrono::seconds(options.shutdownGraceSeconds);
  limits.trustedProxies = options.trustedProxies;
  std::optional<console::ConsoleAddress> consoleAddress;
  // Checked before the store is opened or a port bound, so a mistyped address ends the command
  // early.
  if (!options.consoleListen.empty()) {
    consoleAddress = console::parseConsoleAddress(options.consoleListen);
    if (!consoleAddress) {
      err << "pillowick-server: --console-listen takes ADDR:PORT, [IPV6]:PORT, :PORT or PORT, not \""
          << options.consoleListen << "\"\n";
      return 1;
    }
  }
  try {
    // Declared before the server and the console, which are both built on it, so it is destroyed
    // after them.
    GameStore store(StoreAddress::parse(options.database), clock,
                    GameStoreOptions{limits.workerThreads + 1, PasswordHasher::kDefaultIterations});
    GameServer server(store, clock, limits);
    const auto port = server.bind(options.host, options.port);
    if (!port) {
      err << "pillowick-server: cannot listen on " << options.host << ":" << options.port
          << " (is the port in use, or the host not an address of this machine?)\n";
      return 1;
    }

    const auto metricsPort = server.bindMetrics(options.metricsHost, options.metricsPort);
    if (!metricsPort) {
      err << "pillowick-server: cannot listen for metrics on " << options.metricsHost << ":"
          << options.metricsPort << '\n';
      return 1;
    }
    err << "pillowick-server: metrics on http://" << urlHost(options.metricsHost) << ":"
        << *metricsPort << "/metrics\n";
    std::atomic<bool> served{false};
    std::atomic<bool> serveFailed{false};
    std::thread serving([&] {
      // The result is stored before served is set, so whoever sees served finds the result already
      // there.
      serveFailed = !server.serve();
      served = true;
    });
    const auto startDeadline = std::chrono::steady_clock::now() + kStartLimit;
    // served ends the wait early when serve returns at once, instead of letting the full ten
    // seconds pass.
    while (!server.isServing() && !served && std::chrono::steady_clock::now() < startDeadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!server.isServing()) {
      server.stop();
      serving.join();
      err << "pillowick-server: the server did not start accepting connections\n";
      return 1;
    }
    std::unique_ptr<RunningConsole> console;
    if (consoleAddress) {
      console = std::make_unique<RunningConsole>(
          store, clock, std::chrono::seconds(options.consoleSessionTimeout));
      const auto consolePort = console->start(*consoleAddress, err);
      if (!consolePort) {
        server.stop();
        serving.join();
        return 1;
      }
      err << "pillowick-server: console on http://" << urlHost(consoleAddress->host) << ":"
          << *consolePort << std::endl;
    }
    // Printed after the console too is up, with the port that bind returned rather than the one
    // asked for.
    out << "listening on http://" << urlHost(options.host) << ":" << *port << std::endl;
    while (!served && server.isServing()) {
      // The wait is cut into short intervals so that the loop also notices a server that stopped
      // without a signal.
      if (signals.wait(kPollInterval)) {
        break;
      }
    }
    // Ends the console and joins its thread while the game server and the store still exist;
    // without a console this does nothing.
    console.reset();
    server.stop();
    serving.join();
    // Read after the join, when the value is final. A stop by signal returns 0 unless serve itself
    // reported failure.
    if (serveFailed) {
      err << "pillowick-server: the server stopped accepting connections\n";
      return 1;
    }
    return 0;
  } catch (const StoreError& failure) {
    err << "pillowick-server: " << failure.what() << '\n';
    return 1;
  }
}

}  // namespace pillowick::server
