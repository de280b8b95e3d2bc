// One account as the store holds it, read in one statement.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace pillowick::server {

struct AccountView {
  std::int64_t id = 0;
  std::string deviceId;
  std::string userId;
  std::int64_t coins = 0;
  // Bumped by every change of `coins`, whatever its cause.
  std::int64_t coinsRevision = 0;
  // The write id of the last balance write applied, "" when none carried one.
  std::string lastWriteId;
  // Payout state as the game stores it: 1 pending, -1 the last request was refused, 0 none.
  std::int64_t redeem = 0;
  bool banned = false;
  bool giftUsed = false;
  bool reviewed = false;
  std::optional<std::chrono::sys_seconds> lastHourlyReward;
  std::chrono::sys_seconds createdAt{};
  std::chrono::sys_seconds updatedAt{};
};

}  // namespace pillowick::server
