/*
 * Turns a refusal into a fixed message; the views point at string literals, so they stay valid for
 * the whole run of the program.
 */
#include "server/Refusal.h"

namespace pillowick::server {

std::string_view describe(Refusal refusal) {
  // There is no default label, so that a compiler's switch warning can point at a new enumerator
  // without a message.
  switch (refusal) {
    case Refusal::None: return "accepted";
    case Refusal::NotAuthorised: return "unknown device or wrong password";
    case Refusal::InvalidField: return "a field is missing or not valid";
    case Refusal::Banned: return "the account is banned";
    case Refusal::BalanceTooLow: return "the balance does not cover the amount";
    case Refusal::BalanceOutOfRange: return "the balance is out of range";
    case Refusal::BalanceChanged: return "balance changed";
    case Refusal::PayoutPending: return "a payout request is already pending";
    case Refusal::PayoutsClosed: return "payouts are closed";
    case Refusal::UnknownFriend: return "no player has this id";
    case Refusal::OwnFriendId: return "this is the player's own id";
    case Refusal::GiftUsed: return "the friend gift is already used";
    case Refusal::RewardNotDue: return "the hourly reward is not due yet";
    case Refusal::AlreadyReviewed: return "the review reward is already used";
    // Same words as UnknownFriend, so the text alone does not tell the two apart.
    case Refusal::UnknownUser: return "no player has this id";
  }
  // Reached only by a value that is no enumerator, such as a cast integer.
  return "refused";
}

}  // namespace pillowick::server
