/*
 * Joins the endpoints, the store and the metrics behind HTTP fronts. A game request goes from
 * front_ to router_, then is timed and recorded in metrics_. An optional second front serves those
 * figures through metricsRouter_; both routers share guard_. serve() blocks on the game front and
 * takes the metrics front down when that ends.
 */
#include "server/GameServer.h"

#include "server/AccountEndpoints.h"
#include "server/PayoutEndpoints.h"
#include "server/ReportEndpoints.h"
#include "server/RewardEndpoints.h"
#include "server/SettingsEndpoints.h"

#include <thread>

namespace pillowick::server {

namespace {

// A refusal in any of the endpoints' forms: a JSON "error" other than "false", the bare
// "refused" of a registration, or an HTTP refusal.
bool isRefusal(const HttpResponse& response) {
  // rfind() from position 0 tests only the start of the body, so a long answer is not searched
  // through.
  return response.status >= 400 || response.body.rfind(R"({"error":"true")", 0) == 0 ||
         response.body == "refused";
}

// The metrics front gets one I/O thread and one worker of its own, so a scrape does not queue
// behind game requests.
ServerLimits metricsLimits() {
  ServerLimits limits;
  limits.ioThreads = 1;
  limits.workerThreads = 1;
  limits.maxWaitingConnections = 16;
  limits.maxConnectionsPerAddress = 16;
  return limits;
}

}  // namespace

GameServer::GameServer(GameStore& store, const Clock& clock, ServerLimits limits)
    : store_(store), guard_(limits.abuse), router_(guard_), metricsRouter_(guard_) {
  installAccountEndpoints(router_, store);
  installRewardEndpoints(router_, store);
  installPayoutEndpoints(router_, store);
  installReportEndpoints(router_, store);
  installSettingsEndpoints(router_, store, clock);
  // Registered before front_ exists, so no request of this server can be writing while the
  // observer is set.
  store.accounts().balanceCommits().observeBatches(
      [this](std::size_t writes) { metrics_.recordCommitBatch(writes); });
  front_ = std::make_unique<HttpFront>(
      limits,
      [this](const HttpRequest& request, HttpResponse& response) {
        const auto start = std::chrono::steady_clock::now();
        router_.handle(request, response);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        metrics_.recordRequest(router_.label(request.path), response.status,
                               isRefusal(response), took.count());
      },
      &metrics_);
  metricsRouter_.add("/metrics", "GET", [this](const HttpRequest&, HttpResponse& response) {
    response.setContent(metrics_.text(), "text/plain; version=0.0.4");
  });
}

GameServer::~GameServer() {
  stop();
  // The observer captures `this` while the store outlives this object; left in place, a later
  // commit would reach a destroyed metrics_.
  store_.accounts().balanceCommits().observeBatches(nullptr);
}

std::optional<int> GameServer::bindMetrics(const std::string& host, int port) {
  // This handler records nothing, so scrapes do not count among the game's requests.
  metricsFront_ = std::make_unique<HttpFront>(
      metricsLimits(), [this](const HttpRequest& request, HttpResponse& response) {
        metricsRouter_.handle(request, response);
      });
  return metricsFront_->bind(host, port);
}

std::optional<int> GameServer::bind(const std::string& host, int port) {
  return front_->bind(host, port);
}

bool GameServer::serve() {
  std::thread metrics;
  if (metricsFront_) {
    metrics = std::thread([this] { metricsFront_->serve(); });
  }
  const bool served = front_->serve();
  if (metricsFront_) {
    // The game front may have ended by failing, with nobody having called stop(); without this
    // call join() would wait on a metrics front still serving.
    metricsFront_->stop();
    metrics.join();
  }
  return served;
}

void GameServer::stop() {
  front_->stop();
  if (metricsFront_) {
    metricsFront_->stop();
  }
}

bool GameServer::isServing() const { return front_->isServing(); }

}  // namespace pillowick::server
