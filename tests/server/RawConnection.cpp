/*
 * Opens a blocking TCP socket to a loopback port and moves raw bytes over it. Sending loops until
 * the kernel has taken everything, while receiving collects text until a wanted piece arrives, the
 * connection ends or the time runs out. Both receive methods share one loop, and an empty wanted
 * text means reading on to the close.
 */
#include "RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <stdexcept>

namespace pillowick::server::testing {

RawConnection::RawConnection(int port) {
  socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (socket_ < 0 ||
      ::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("cannot connect to 127.0.0.1");
  }
}

RawConnection::~RawConnection() { ::close(socket_); }

bool RawConnection::send(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // would end the test program. A call may take only part of the bytes, so the rest goes round
    // again.
    const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

void RawConnection::halfClose() { ::shutdown(socket_, SHUT_WR); }

RawConnection::Received RawConnection::receiveUntilClosed(std::chrono::milliseconds limit) {
  return receiveUntilSeen({}, limit);
}

RawConnection::Received RawConnection::receiveUntilSeen(std::string_view wanted,
                                                        std::chrono::milliseconds limit) {
  Received received;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::array<char, 4096> buffer{};
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return received;
    }
    pollfd ready{socket_, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the deadline check, which decides whether to
    // stop.
    if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
      continue;
    }
    const ssize_t count = ::recv(socket_, buffer.data(), buffer.size(), 0);
    if (count <= 0) {
      received.closedByServer = true;
      return received;
    }
    received.text.append(buffer.data(), static_cast<std::size_t>(count));
    // Searches all text so far, so a match split across two reads is found.
    if (!wanted.empty() && received.text.find(wanted) != std::string::npos) {
      return received;
    }
  }
}

}  // namespace pillowick::server::testing
