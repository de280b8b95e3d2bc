// Many games connecting at the same moment while the server is busy: the connections wait in the
// kernel's queue until the server takes them. A short queue drops the surplus, and a dropped
// connection attempt costs its game a one-second retransmission or a failed request.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "InProcessServer.h"
#include "RawConnection.h"

namespace pillowick::server::testing {
namespace {

using namespace std::chrono_literals;

// A TCP connection attempt that gives up after `limit`; true when the handshake completed.
class ConnectAttempt {
 public:
  ConnectAttempt(int port, std::chrono::milliseconds limit) {
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(limit).count();
    timeval timeout{static_cast<time_t>(micros / 1000000),
                    static_cast<suseconds_t>(micros % 1000000)};
    ::setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ =
        ::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~ConnectAttempt() { ::close(socket_); }
  ConnectAttempt(const ConnectAttempt&) = delete;
  ConnectAttempt& operator=(const ConnectAttempt&) = delete;

  [[nodiscard]] bool connected() const { return connected_; }

 private:
  int socket_ = -1;
  bool connected_ = false;
};

ServerLimits oneBusyWorker() {
  ServerLimits limits = quickLimits();
  limits.workerThreads = 1;
  limits.maxWaitingConnections = 1;
  limits.readTimeout = 5s;  // the stalled requests below hold the server for the whole test
  return limits;
}

TEST(ConnectionBurstTest, ABurstOfConnectionsWaitsWhileEveryWorkerIsBusy) {
  InProcessServer server(oneBusyWorker());
  // One stalled request holds the worker, one fills the waiting line, and the third holds the
  // accepting thread: from now on new connections can only queue in the kernel.
  std::vector<std::unique_ptr<RawConnection>> stalled;
  for (int i = 0; i < 3; ++i) {
    stalled.push_back(std::make_unique<RawConnection>(server.port()));
    ASSERT_TRUE(stalled.back()->send("POST /putCoins.php HTTP/1.1\r\n"));
  }
  constexpr int kBurst = 32;
  int connected = 0;
  std::vector<std::unique_ptr<ConnectAttempt>> burst;
  for (int i = 0; i < kBurst; ++i) {
    // A queued connection completes its handshake at once; the bound only ends a dropped one.
    burst.push_back(std::make_unique<ConnectAttempt>(server.port(), 300ms));
    connected += burst.back()->connected() ? 1 : 0;
  }
  EXPECT_EQ(connected, kBurst) << "connections dropped while the server was busy";
  // Hung up, the stalled requests free the worker and the server ends cleanly.
  burst.clear();
  stalled.clear();
}

}  // namespace
}  // namespace pillowick::server::testing
