#include "server/GameServer.h"

#include "server/AccountEndpoints.h"
#include "server/PayoutEndpoints.h"
#include "server/ReportEndpoints.h"
#include "server/RewardEndpoints.h"
#include "server/SettingsEndpoints.h"

namespace pillowick::server {

GameServer::GameServer(GameStore& store, const Clock& clock, ServerLimits limits)
    : guard_(limits.abuse), router_(guard_) {
  installAccountEndpoints(router_, store);
  installRewardEndpoints(router_, store);
  installPayoutEndpoints(router_, store);
  installReportEndpoints(router_, store);
  installSettingsEndpoints(router_, store, clock);
  front_ = std::make_unique<HttpFront>(
      limits, [this](const HttpRequest& request, HttpResponse& response) {
        router_.handle(request, response);
      });
}

GameServer::~GameServer() { stop(); }

std::optional<int> GameServer::bind(const std::string& host, int port) {
  return front_->bind(host, port);
}

bool GameServer::serve() { return front_->serve(); }

void GameServer::stop() { front_->stop(); }

bool GameServer::isServing() const { return front_->isServing(); }

}  // namespace pillowick::server
