// Why the server refuses a request. Every refusal reaches the game as an "error" other than
// "false"; the reason goes along as a short message for whoever reads the traffic.
#pragma once

#include <string_view>

namespace pillowick::server {

enum class Refusal {
  None,
  // One reason for an unknown device and a wrong or missing password, so neither is revealed.
  NotAuthorised,
  InvalidField,
  Banned,
  BalanceTooLow,
  BalanceOutOfRange,
  // A balance write computed from a revision of the balance that is no longer the account's.
  BalanceChanged,
  PayoutPending,
  PayoutsClosed,
  UnknownFriend,
  OwnFriendId,
  GiftUsed,
  RewardNotDue,
  AlreadyReviewed,
  UnknownUser,
};

[[nodiscard]] std::string_view describe(Refusal refusal);

}  // namespace pillowick::server
