// The operator's commands on a store: remote settings, accounts, bans and the payout queue.
//
// Each command prints its result on `out` (JSON, one object a line) and what went wrong on `err`,
// and returns the process exit code: 0 done, 1 not done.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "server/GameStore.h"

namespace pillowick::server {

class AdminConsole {
 public:
  AdminConsole(GameStore& store, std::ostream& out, std::ostream& err);

  int setSetting(const std::string& name, const std::string& value);
  int showSettings();
  int showAccount(const std::string& deviceId);
  int listPayouts();
  int approvePayout(std::int64_t payoutId);
  int refusePayout(std::int64_t payoutId);
  int setBanned(const std::string& deviceId, bool banned);

 private:
  int reportDecision(std::int64_t payoutId, PayoutDecision decision, const char* done);

  GameStore& store_;
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace pillowick::server
