#include "server/ServeCommand.h"

#include <sys/resource.h>

#include <atomic>
#include <thread>

#include "server/GameServer.h"
#include "server/GameStore.h"
#include "server/ShutdownSignals.h"
#include "server/StoreError.h"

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
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
}

}  // namespace

int runServe(const ServeOptions& options, std::ostream& out, std::ostream& err) {
  // Before any thread exists, so that every thread inherits the blocked signals.
  const ShutdownSignals signals;
  raiseDescriptorLimit();
  const SystemClock clock;
  const ServerLimits limits;
  try {
    GameStore store(options.database, clock,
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
      serveFailed = !server.serve();
      served = true;
    });
    const auto startDeadline = std::chrono::steady_clock::now() + kStartLimit;
    while (!server.isServing() && !served && std::chrono::steady_clock::now() < startDeadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!server.isServing()) {
      server.stop();
      serving.join();
      err << "pillowick-server: the server did not start accepting connections\n";
      return 1;
    }
    out << "listening on http://" << urlHost(options.host) << ":" << *port << std::endl;
    while (!served && server.isServing()) {
      if (signals.wait(kPollInterval)) {
        break;
      }
    }
    server.stop();
    serving.join();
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
