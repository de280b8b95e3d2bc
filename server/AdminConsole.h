// The operator's commands on a store: remote settings, accounts, bans, coin corrections, the
// payout queue and the operators of the web console. They go through the same store calls as the
// web console, and are written to the audit log as the command line's.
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
  int correctCoins(const std::string& deviceId, std::int64_t delta, const std::string& reason);
  int addOperator(const std::string& name, const std::string& password);
  int removeOperator(const std::string& name);
  int listOperators();

 private:
  int reportDecision(std::int64_t payoutId, PayoutDecision decision, const char* done);

  GameStore& store_;
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace pillowick::server
