// A bare TCP connection to 127.0.0.1, for what no well-behaved HTTP client sends: half requests,
// stalls, garbage.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace pillowick::server::testing {

class RawConnection {
 public:
  explicit RawConnection(int port);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  // False when the server no longer takes data.
  bool send(std::string_view bytes);
  // Ends the sending side only: the server sees the end of the request stream, and may still answer.
  void halfClose();
  // Everything the server sends until it closes the connection, or until `limit` passes.
  struct Received {
    std::string text;
    bool closedByServer = false;
  };
  Received receiveUntilClosed(std::chrono::milliseconds limit);
  // The same, ending as soon as `wanted` has arrived: a wait for an answer on a kept connection that
  // does not have to guess how long a busy machine takes to send it.
  Received receiveUntilSeen(std::string_view wanted, std::chrono::milliseconds limit);

 private:
  int socket_ = -1;
};

}  // namespace pillowick::server::testing
