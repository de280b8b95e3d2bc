// The record of every operator action: who did what to which subject, when, and the state before
// and after it.
//
// An action writes its entry with append() inside its own transaction, so a change and its entry
// are on disk together or not at all. The web console's operators are named by their login; the
// admin command line writes as kCommandLineOperator.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "server/Clock.h"
#include "server/ConnectionPool.h"

namespace pillowick::server {

// Who asks for an operator action.
inline constexpr const char* kCommandLineOperator = "(command line)";

struct AuditEntry {
  std::string operatorName;
  std::string action;
  std::string subject;
  std::string before;
  std::string after;
  std::chrono::sys_seconds doneAt{};
};

class AuditLog {
 public:
  explicit AuditLog(ConnectionPool& pool);

  // Inside the caller's write transaction on `connection`.
  static void append(StoreConnection& connection, const AuditEntry& entry);

  // The newest first.
  [[nodiscard]] std::vector<AuditEntry> recent(std::size_t limit);

 private:
  ConnectionPool& pool_;
};

}  // namespace pillowick::server
