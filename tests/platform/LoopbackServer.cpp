/*
 * Runs the HTTP server for the client tests and opens the sockets behind the silent and the
 * refusing port. Request handlers run on the server's threads while the test runs on its own;
 * mutex_ guards the gates, the arrival count and the received requests they share. changed_ serves
 * both directions: it tells the test that a request has arrived and tells held handlers that a
 * gate has opened.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platformtest {
namespace {

int boundLoopbackSocket(int& port)
{
    int const descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname then reads back which one it chose.
    address.sin_port = 0;
    ::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return descriptor;
}

} // namespace

LoopbackServer::LoopbackServer()
{
    serve(R"(/gate/(\w+))", [this](httplib::Request const& request, httplib::Response& response) {
        std::string const name = request.matches[1];
        std::unique_lock lock(mutex_);
        // Counted before the wait, so waitForGatedRequests sees requests that are still held. An
        // opened gate stays open, and later requests for that name pass straight through.
        ++gatedArrivals_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return closing_ || openGates_.contains(name); });
        response.set_content(name, "text/plain");
    });
    // Bound before the thread starts, so url() has the real port as soon as the constructor
    // returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
}

LoopbackServer::~LoopbackServer()
{
    {
        std::lock_guard lock(mutex_);
        // Has to come before the join: a handler still waiting at a gate would keep the server
        // thread from ending.
        closing_ = true;
    }
    changed_.notify_all();
    server_.stop();
    thread_.join();
}

std::string LoopbackServer::url(std::string const& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

void LoopbackServer::serve(std::string const& pattern, httplib::Server::Handler handler)
{
    auto recorded = [this, handler = std::move(handler)](httplib::Request const& request, httplib::Response& response) {
        // Recorded before the handler runs, so a request held at a gate already shows in
        // received(). record() gives up mutex_ before the gate handler takes it.
        record(request);
        handler(request, response);
    };
    server_.Get(pattern, recorded);
    server_.Post(pattern, recorded);
}

void LoopbackServer::openGate(std::string const& name)
{
    {
        // Changed under the lock so that a handler between checking its gate and going to sleep
        // cannot miss the notification.
        std::lock_guard lock(mutex_);
        openGates_.insert(name);
    }
    changed_.notify_all();
}

bool LoopbackServer::waitForGatedRequests(std::size_t count)
{
    std::unique_lock lock(mutex_);
    // Counts every arrival since construction, not just requests still held, and gives up after 10
    // seconds.
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return gatedArrivals_ >= count; });
}

void LoopbackServer::record(httplib::Request const& request)
{
    ReceivedRequest received { request.method, request.path, request.body, request.get_header_value("Content-Type"), request.params };
    std::lock_guard lock(mutex_);
    received_.push_back(std::move(received));
}

std::vector<ReceivedRequest> LoopbackServer::received() const
{
    std::lock_guard lock(mutex_);
    // A copy made under the lock, since server threads may append while the test reads it.
    return received_;
}

SilentPort::SilentPort()
{
    socket_ = boundLoopbackSocket(port_);
    ::listen(socket_, 16);
}

SilentPort::~SilentPort() { ::close(socket_); }

int closedPort()
{
    int port = 0;
    int const descriptor = boundLoopbackSocket(port);
    ::close(descriptor); // never listened: a connection attempt is refused
    return port;
}

} // namespace platformtest
