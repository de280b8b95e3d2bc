/*
 * Brings up a real GameServer on a thread of its own for the lifetime of one object. The
 * constructor opens a fresh store, binds a port, starts serving and waits until the server reports
 * that it serves; the destructor stops it and joins the thread.
 */
#include "InProcessServer.h"

#include <chrono>
#include <stdexcept>


namespace pillowick::server::testing {

namespace {
// Enough to make a password check real, few enough to keep registration quick.
constexpr int kTestPasswordIterations = 1000;
}  // namespace

ServerLimits quickLimits() {
  ServerLimits limits;
  limits.readTimeout = std::chrono::milliseconds(500);
  limits.writeTimeout = std::chrono::milliseconds(500);
  limits.keepAliveTimeout = std::chrono::seconds(1);
  limits.workerThreads = 24;
  // The tests play many devices from one address; the limits per source have tests of their own.
  const TokenRate unlimited{1e9, 1e9};
  limits.abuse = {unlimited, unlimited, unlimited, unlimited};
  return limits;
}

InProcessServer::InProcessServer(ServerLimits limits)
    : address_(freshStore(directory_.path())) {
  store_ = std::make_unique<GameStore>(
      address_, clock_, GameStoreOptions{limits.workerThreads, kTestPasswordIterations});
  server_ = std::make_unique<GameServer>(*store_, clock_, limits);
  // Port 0 lets the system choose a free port, so servers of several tests can run side by side.
  const auto port = server_->bind("127.0.0.1", 0);
  if (!port) {
    throw std::runtime_error("cannot bind a port on 127.0.0.1");
  }
  port_ = *port;
  serving_ = std::thread([this] { server_->serve(); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The wait ends after five seconds without an error, so a server that never starts shows up in
  // the test's first request.
  while (!server_->isServing() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

std::unique_ptr<StoreConnection> InProcessServer::openConnection() const {
  return StoreConnection::open(address_);
}

// A table name cannot be a bound parameter, so it is joined into the SQL text.
std::int64_t InProcessServer::rowCount(const std::string& table) const {
  const auto connection = openConnection();
  auto statement = connection->prepare("SELECT count(*) FROM " + table);
  return statement.step() ? statement.integer(0) : -1;
}

InProcessServer::~InProcessServer() {
  // The stop must come before the join, which waits for serve() to return.
  server_->stop();
  serving_.join();
}

}  // namespace pillowick::server::testing
