/*
 * Carries out operator commands typed on a command line: each method calls one part of the store,
 * then turns the outcome into printed text and an exit code. Success goes to out_ as JSON lines,
 * failure to err_ as a sentence that names the cause. The rules themselves, such as balance limits
 * or payout states, are decided in the store; the code here only words the verdicts. Changes to
 * settings, payouts, bans and coins carry kCommandLineOperator as the acting operator. Nothing is
 * remembered between commands.
 */
#include "server/AdminConsole.h"

#include "server/AuditLog.h"
#include "server/DateTimeText.h"
#include "server/JsonObjectText.h"
#include "server/NumberText.h"

namespace pillowick::server {

namespace {

constexpr int kDone = 0;
constexpr int kNotDone = 1;

// A missing time is written as null instead of leaving the key out, so that the printed objects
// keep the same keys. Plain time values convert to the optional on the call and take the first
// branch.
void addTime(JsonObjectText& object, std::string_view key,
             const std::optional<std::chrono::sys_seconds>& time) {
  if (time) {
    object.text(key, formatDateTime(*time));
  } else {
    object.null(key);
  }
}

// A stored plain number goes out as a number; anything else as text.
void addNumberOrText(JsonObjectText& object, std::string_view key, const std::string& value) {
  // The number is printed from the parsed value, not from the stored characters, so text that does
  // not parse cannot end up unquoted in the JSON.
  if (const auto number = parseDecimal(value)) {
    object.numberText(key, plainDecimal(*number));
  } else {
    object.text(key, value);
  }
}

}  // namespace

// Only references are kept: the store and both streams must outlive the console.
AdminConsole::AdminConsole(GameStore& store, std::ostream& out, std::ostream& err)
    : store_(store), out_(out), err_(err) {}

// Nothing is written until the name is known and the value has passed its check, so a rejected
// command leaves the settings as they were.
int AdminConsole::setSetting(const std::string& name, const std::string& value) {
  const SettingDefinition* definition = RemoteSettings::definition(name);
  if (definition == nullptr) {
    err_ << "unknown setting \"" << name << "\"; the settings are:";
    for (const auto& known : RemoteSettings::definitions()) {
      err_ << ' ' << known.name;
    }
    err_ << '\n';
    return kNotDone;
  }
  // checked.text has two roles: the message for the operator when the value is rejected, and the
  // form of the value to store when it is accepted. From here on use it instead of the raw
  // argument.
  const CheckedSetting checked = RemoteSettings::check(*definition, value);
  if (!checked.accepted) {
    err_ << checked.text << '\n';
    return kNotDone;
  }
  store_.settings().write(name, checked.text, kCommandLineOperator);
  out_ << JsonObjectText().numberText(name, checked.text).str() << '\n';
  return kDone;
}

int AdminConsole::showSettings() {
  // Read once, before the loop, so that the printed values all come from the same read.
  const RemoteSettings settings = store_.settings().read();
  JsonObjectText object;
  for (const auto& definition : RemoteSettings::definitions()) {
    object.numberText(definition.name, settings.text(definition.name));
  }
  out_ << object.str() << '\n';
  return kDone;
}

// Also the success output of correctCoins, so a change to these keys changes what both commands
// print.
int AdminConsole::showAccount(const std::string& deviceId) {
  const auto account = store_.accounts().findByDevice(deviceId);
  if (!account) {
    err_ << "no account has the device id " << jsonString(deviceId) << '\n';
    return kNotDone;
  }
  JsonObjectText object;
  // The flags go out as the texts "1" and "0", the counts as numbers. The key reffer_code says
  // whether the account has sent its friend gift.
  object.text("device_id", account->deviceId)
      .text("user_id", account->userId)
      .integer("coins", account->coins)
      .integer("coins_rev", account->coinsRevision)
      .text("write_id", account->lastWriteId)
      .integer("redeem", account->redeem)
      .text("reffer_code", account->giftUsed ? "1" : "0")
      .text("is_ban", account->banned ? "1" : "0")
      .text("review", account->reviewed ? "1" : "0");
  addTime(object, "reward_old", account->lastHourlyReward);
  addTime(object, "created_at", account->createdAt);
  addTime(object, "updated_at", account->updatedAt);
  out_ << object.str() << '\n';
  return kDone;
}

int AdminConsole::listPayouts() {
  // One object per payout, so an empty list prints nothing and still counts as done.
  for (const PayoutRecord& payout : store_.payouts().list()) {
    JsonObjectText object;
    object.integer("id", payout.id)
        .text("state", payout.state)
        .text("device_id", payout.deviceId)
        .text("user_id", payout.userId)
        .text("paypal_email", payout.payoutAccount)
        .integer("payment_method", payout.paymentMethod);
    addNumberOrText(object, "cash", payout.cash);
    object.integer("coins", payout.coins);
    addNumberOrText(object, "exchange_rate", payout.exchangeRate);
    // The values with the client_ prefix are printed as text even when they look like numbers,
    // unlike cash and exchange_rate.
    object.text("client_exchange_rate", payout.clientExchangeRate)
        .text("client_coins", payout.clientCoins);
    addTime(object, "requested_at", payout.requestedAt);
    addTime(object, "decided_at", payout.decidedAt);
    out_ << object.str() << '\n';
  }
  return kDone;
}

int AdminConsole::approvePayout(std::int64_t payoutId) {
  // The store has already decided by the time reportDecision runs; that method only reports.
  return reportDecision(payoutId, store_.payouts().approve(payoutId, kCommandLineOperator), "approved");
}

int AdminConsole::refusePayout(std::int64_t payoutId) {
  return reportDecision(payoutId, store_.payouts().refuse(payoutId, kCommandLineOperator), "refused");
}

// Shared by approvePayout and refusePayout. The word in done is printed only for
// PayoutDecision::Done.
int AdminConsole::reportDecision(std::int64_t payoutId, PayoutDecision decision, const char* done) {
  switch (decision) {
    case PayoutDecision::Done:
      out_ << JsonObjectText().integer("id", payoutId).text("state", done).str() << '\n';
      return kDone;
    case PayoutDecision::UnknownPayout:
      err_ << "there is no payout " << payoutId << "; `payouts` lists them\n";
      return kNotDone;
    case PayoutDecision::NotPending:
      err_ << "payout " << payoutId << " was already decided\n";
      return kNotDone;
    case PayoutDecision::BalanceTooLow:
      err_ << "the balance no longer covers payout " << payoutId
           << "; refuse it, or approve it once the balance does\n";
      return kNotDone;
  }
  // A value that no case handles ends here as not done, so it cannot pass for a success.
  return kNotDone;
}

// Fails only when the device id is unknown. Repeating a ban that is already in place succeeds, and
// is written to the audit log again.
int AdminConsole::setBanned(const std::string& deviceId, bool banned) {
  if (!store_.accounts().setBanned(deviceId, banned, kCommandLineOperator)) {
    err_ << "no account has the device id " << jsonString(deviceId) << '\n';
    return kNotDone;
  }
  out_ << JsonObjectText().text("device_id", deviceId).text("is_ban", banned ? "1" : "0").str()
       << '\n';
  return kDone;
}

// The store checks the reason first, then for a zero delta, then the account and the range; with
// several mistakes only the first is reported. Taking 500 coins from a balance of 300 would give
// -200, so it is refused and the balance stays 300.
int AdminConsole::correctCoins(const std::string& deviceId, std::int64_t delta,
                               const std::string& reason) {
  switch (store_.accounts().correctCoins(deviceId, {delta, reason}, kCommandLineOperator)) {
    case CorrectionResult::Done:
      // Reads the account again after the commit, so the output shows the stored balance and
      // revision, including any write that landed in between.
      return showAccount(deviceId);
    case CorrectionResult::UnknownAccount:
      err_ << "no account has the device id " << jsonString(deviceId) << '\n';
      return kNotDone;
    case CorrectionResult::NoChange:
      err_ << "a correction of 0 coins changes nothing\n";
      return kNotDone;
    case CorrectionResult::BalanceOutOfRange:
      err_ << "the balance would leave 0 to " << AccountStore::kMaxCoins << '\n';
      return kNotDone;
    case CorrectionResult::NoReason:
      err_ << "a correction needs its reason\n";
      return kNotDone;
  }
  return kNotDone;
}

// The password is passed to the store only; none of the messages repeats it.
int AdminConsole::addOperator(const std::string& name, const std::string& password) {
  switch (store_.operators().add(name, password)) {
    case OperatorChange::Done:
      out_ << JsonObjectText().text("operator", name).text("state", "added").str() << '\n';
      return kDone;
    case OperatorChange::InvalidName:
      err_ << "an operator name has 1 to " << OperatorStore::kMaxNameLength
           << " letters, digits, '.', '_' or '-'\n";
      return kNotDone;
    case OperatorChange::PasswordTooShort:
      err_ << "an operator password has " << OperatorStore::kMinPasswordLength << " to "
           << OperatorStore::kMaxPasswordLength << " characters\n";
      return kNotDone;
    case OperatorChange::AlreadyExists:
      err_ << "there is already an operator " << jsonString(name)
           << "; remove it first to give it a new password\n";
      return kNotDone;
    // Has no message of its own: it leaves the switch and ends as not done.
    case OperatorChange::Unknown:
      break;
  }
  return kNotDone;
}

int AdminConsole::removeOperator(const std::string& name) {
  // Every result other than Done is reported as an unknown operator.
  if (store_.operators().remove(name) != OperatorChange::Done) {
    err_ << "there is no operator " << jsonString(name) << "; `operator list` lists them\n";
    return kNotDone;
  }
  out_ << JsonObjectText().text("operator", name).text("state", "removed").str() << '\n';
  return kDone;
}

int AdminConsole::listOperators() {
  // Prints name and creation time only. With no operators there is no output, and the command
  // still counts as done.
  for (const OperatorView& view : store_.operators().list()) {
    out_ << JsonObjectText()
                .text("operator", view.name)
                .text("created_at", formatDateTime(view.createdAt))
                .str()
         << '\n';
  }
  return kDone;
}

}  // namespace pillowick::server
