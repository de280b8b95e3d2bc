#pragma once
// A real HTTP server on 127.0.0.1 at a free port, serving in its own thread, for the HTTP client tests.
// Gates let a test hold answers and release them one by one, so completion order is decided by the
// test, not by timing. Destroying the server opens every gate first, so it never hangs.

#include <condition_variable>
#include <httplib.h>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace platformtest {

struct ReceivedRequest {
    std::string method;
    std::string path;
    std::string body;
    std::string contentType;
    std::multimap<std::string, std::string> params; // decoded form fields
};

class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(LoopbackServer const&) = delete;
    LoopbackServer& operator=(LoopbackServer const&) = delete;

    [[nodiscard]] std::string url(std::string const& path) const;

    // Answers GET and POST on `pattern` with `handler`, recording each request first.
    void serve(std::string const& pattern, httplib::Server::Handler handler);

    // "/gate/<name>" answers "<name>" once the gate of that name is opened.
    void openGate(std::string const& name);
    // Blocks (bounded) until `count` requests have reached the gates; false on timeout.
    [[nodiscard]] bool waitForGatedRequests(std::size_t count);

    [[nodiscard]] std::vector<ReceivedRequest> received() const;

private:
    void record(httplib::Request const& request);

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::set<std::string> openGates_;
    bool closing_ = false;
    std::size_t gatedArrivals_ = 0;
    std::vector<ReceivedRequest> received_;
};

// A port on 127.0.0.1 that accepts connections but never answers (the kernel completes the handshake).
class SilentPort {
public:
    SilentPort();
    ~SilentPort();
    SilentPort(SilentPort const&) = delete;
    SilentPort& operator=(SilentPort const&) = delete;
    [[nodiscard]] int port() const { return port_; }

private:
    int socket_ = -1;
    int port_ = 0;
};

// A port on 127.0.0.1 where nothing listens: connections are refused.
[[nodiscard]] int closedPort();

} // namespace platformtest
