/*
 * Builds the console's account pages and carries out the two actions their forms post. The page
 * functions read from the store and return HTML assembled as strings, so stored or typed text must
 * pass through escapeHtml() before it is added. The actions check the submitted fields first, then
 * call the store with the operator's name, and return a message, a flag that marks it as an error,
 * and the location to go to next. That location is the account's own page where the account may
 * exist, and the search page otherwise.
 */
#include "server/console/AccountPages.h"

#include "server/DateTimeText.h"
#include "server/console/ConsoleText.h"
#include "server/console/HtmlText.h"
#include "server/console/PageLayout.h"

namespace pillowick::server::console {

namespace {

constexpr std::size_t kSearchLimit = 100;
// The same limit stands in the form's maxlength and in the error text of correctCoins(), so the
// three must change together.
constexpr std::size_t kMaxReasonLength = 200;

// The id is encoded because a character such as & or # in it would otherwise end the device
// parameter early.
std::string accountLocation(const std::string& deviceId) {
  return "/account?device=" + encodeUrlComponent(deviceId);
}

// Returns finished markup, which callers insert as it is; escaping it again would show the tags as
// text.
std::string banBadge(bool banned) {
  return banned ? R"(<span class="state banned">banned</span>)"
                : R"(<span class="state">not banned</span>)";
}

// Only 1 and -1 have a text of their own; 0 and any other value read as no payout pending.
std::string redeemText(std::int64_t redeem) {
  switch (redeem) {
    case 1: return "a payout is pending";
    case -1: return "the last payout was refused";
    default: return "no payout pending";
  }
}

// Builds the facts card and the two forms below it. The device id is escaped once and used both as
// text and inside the hidden fields' quoted values. The hidden banned field carries the state to
// set, the opposite of the present one, so sending the same form twice asks for the same state
// again instead of switching back. The input limits in the correction form only help in the
// browser; correctCoins() checks the values again.
std::string accountFacts(const AccountView& account, const std::string& csrf) {
  const std::string device = escapeHtml(account.deviceId);
  return R"(<div class="card"><dl class="facts"><dt>Device id</dt><dd><code>)" + device +
         R"(</code></dd><dt>User id</dt><dd><code>)" + escapeHtml(account.userId) +
         R"(</code></dd><dt>Balance</dt><dd id="balance">)" + groupedNumber(account.coins) +
         R"( coins</dd><dt>Revision</dt><dd id="revision">)" +
         std::to_string(account.coinsRevision) + "</dd><dt>Payout state</dt><dd>" +
         redeemText(account.redeem) + R"(</dd><dt>Ban</dt><dd id="ban-state">)" +
         banBadge(account.banned) + "</dd><dt>Friend gift</dt><dd>" +
         (account.giftUsed ? "used" : "not used") + "</dd><dt>Review reward</dt><dd>" +
         (account.reviewed ? "used" : "not used") + "</dd><dt>Created</dt><dd>" +
         formatDateTime(account.createdAt) + " UTC</dd><dt>Last change</dt><dd>" +
         formatDateTime(account.updatedAt) + " UTC</dd></dl></div>" +
         R"(<div class="card"><form method="post" action="/account/ban" class="row">)" +
         csrfField(csrf) + R"(<input type="hidden" name="device" value=")" + device +
         R"("><input type="hidden" name="banned" value=")" + (account.banned ? "0" : "1") +
         R"("><button type="submit" id="ban-toggle" class=")" +
         (account.banned ? "quiet" : "danger") + R"(">)" +
         (account.banned ? "Lift the ban" : "Ban this account") +
         R"(</button><span class="muted">A banned account still reads its state, and changes nothing.</span></form></div>)" +
         R"(<div class="card"><h2>Correct the balance</h2><form method="post" action="/account/correct" class="row">)" +
         csrfField(csrf) + R"(<input type="hidden" name="device" value=")" + device +
         R"("><label>Coins to add (negative takes away)<input name="delta" id="delta" required pattern="-?[0-9]+" size="12"></label>)"
         R"(<label>Reason (for the audit log)<input name="reason" id="reason" required maxlength="200" size="40"></label>)"
         R"(<button type="submit" id="correct">Correct</button></form></div>)";
}

// An account without payouts gets a sentence instead of a table with only a header.
std::string payoutHistory(const std::vector<PayoutRecord>& payouts) {
  if (payouts.empty()) {
    return R"(<p class="muted">No payout requests.</p>)";
  }
  std::string table =
      R"(<table id="payout-history"><thead><tr><th class="number">#</th><th>Method</th>)"
      R"(<th class="number">Amount</th><th class="number">Coins</th><th>Requested</th><th>State</th></tr></thead><tbody>)";
  // The payout's state serves twice, as a CSS class that styles the badge and as its visible text,
  // so a new state may need a style as well.
  for (const PayoutRecord& payout : payouts) {
    table += R"(<tr><td class="number">)" + std::to_string(payout.id) + "</td><td>" +
             escapeHtml(paymentMethodName(payout.paymentMethod)) + " <code>" +
             escapeHtml(payout.payoutAccount) + R"(</code></td><td class="number">$)" +
             escapeHtml(payout.cash) + R"(</td><td class="number">)" +
             groupedNumber(payout.coins) + "</td><td>" + formatDateTime(payout.requestedAt) +
             R"(</td><td><span class="state )" + escapeHtml(payout.state) + R"(">)" +
             escapeHtml(payout.state) + "</span></td></tr>";
  }
  return table + "</tbody></table>";
}

std::string coinHistory(const std::vector<CoinChange>& changes) {
  if (changes.empty()) {
    return R"(<p class="muted">No change of the balance yet.</p>)";
  }
  std::string table =
      R"(<table id="coin-changes"><thead><tr><th class="number">Revision</th><th class="number">Before</th>)"
      R"(<th class="number">After</th><th class="number">Change</th><th>Write id</th><th>When (UTC)</th></tr></thead><tbody>)";
  for (const CoinChange& change : changes) {
    // The change is not read from the record but worked out from the two balances: 500 before and
    // 350 after give -150. The plus sign is added only above 0, so an unchanged balance shows a
    // plain 0.
    const std::int64_t delta = change.coinsAfter - change.coinsBefore;
    table += R"(<tr><td class="number">)" + std::to_string(change.revision) +
             R"(</td><td class="number">)" + groupedNumber(change.coinsBefore) +
             R"(</td><td class="number">)" + groupedNumber(change.coinsAfter) +
             R"(</td><td class="number">)" + (delta > 0 ? "+" : "") + groupedNumber(delta) +
             "</td><td><code>" + escapeHtml(change.writeId) + "</code></td><td>" +
             formatDateTime(change.changedAt) + "</td></tr>";
  }
  return table + "</tbody></table>";
}

}  // namespace

// A missing q counts as an empty search text, so opening the page without a query still runs a
// search. The text is put back into the field, escaped because it stands inside a quoted
// attribute, so the operator can refine it.
Page accountsPage(PageContext& context) {
  const std::string query = context.fields.text("q").value_or("");
  std::string content =
      R"(<form method="get" action="/accounts" class="row card"><label>Device id or user id contains)"
      R"(<input name="q" id="q" size="40" value=")" +
      escapeHtml(query) + R"("></label><button type="submit">Search</button></form>)";
  // The limit bounds the length of the page; nothing on the page tells that more accounts may
  // match.
  const auto accounts = context.store.accounts().search(query, kSearchLimit);
  if (accounts.empty()) {
    content += R"(<p class="muted">No account matches.</p>)";
  } else {
    content +=
        R"(<table><thead><tr><th>Device id</th><th>User id</th><th class="number">Balance</th><th>Ban</th></tr></thead><tbody>)";
    for (const AccountView& account : accounts) {
      content += "<tr><td>" + accountLink(account.deviceId) + "</td><td><code>" +
                 escapeHtml(account.userId) + R"(</code></td><td class="number">)" +
                 groupedNumber(account.coins) + "</td><td>" + banBadge(account.banned) +
                 "</td></tr>";
    }
    content += "</tbody></table>";
  }
  return {"Accounts", "/accounts", content};
}

Page accountPage(PageContext& context) {
  const auto device = context.fields.text("device");
  // A request without a device and one with an unknown id both end in an empty account, and so in
  // the same 404 page below.
  const auto account = device ? context.store.accounts().findByDevice(*device) : std::nullopt;
  if (!account) {
    return {"No such account", "/accounts",
            R"(<p class="error">No account has this device id.</p><p><a href="/accounts">Search the accounts</a></p>)",
            404};
  }
  std::string content = accountFacts(*account, context.session.csrfToken);
  // Both histories are looked up by the account's internal id, which is known only after the
  // device id has been resolved.
  content += "<h2>Payouts</h2>" + payoutHistory(context.store.payouts().listForAccount(account->id));
  content += "<h2>Recent balance changes</h2>" +
             coinHistory(context.store.accounts().recentCoinChanges(account->id));
  return {"Account " + account->userId, "/accounts", content};
}

// Sets or lifts a ban according to the submitted value, without looking at the present state
// first.
ActionOutcome banAccount(PageContext& context) {
  const auto device = context.fields.nonEmptyText("device");
  const auto banned = context.fields.integer("banned", 0, 1);
  // Covers a missing or empty device as well as a banned value other than 0 or 1, before the store
  // is touched.
  if (!device || !banned) {
    return {{"That request was not understood; nothing was changed.", true}, "/accounts"};
  }
  // A false result is reported as an unknown account, and leads to the search because there is no
  // account page to return to.
  if (!context.store.accounts().setBanned(*device, *banned == 1, context.session.operatorName)) {
    return {{"No account has this device id.", true}, "/accounts"};
  }
  return {{*banned == 1 ? "The account is banned." : "The ban is lifted.", false},
          accountLocation(*device)};
}

// Checks the fields in the order device, delta, reason, and reports the first problem found.
// Without a device there is no account page to go back to, so that case alone returns to the
// search before the store is asked.
ActionOutcome correctCoins(PageContext& context) {
  const auto device = context.fields.nonEmptyText("device");
  if (!device) {
    return {{"That request was not understood; nothing was changed.", true}, "/accounts"};
  }
  // This bounds the correction itself, in both directions. Whether the resulting balance fits
  // depends on the present one, and comes back from the store as BalanceOutOfRange.
  const auto delta =
      context.fields.integer("delta", -AccountStore::kMaxCoins, AccountStore::kMaxCoins);
  const auto reason = context.fields.nonEmptyText("reason", kMaxReasonLength);
  if (!delta) {
    return {{"The correction must be a whole number of coins; nothing was changed.", true},
            accountLocation(*device)};
  }
  if (!reason) {
    return {{"A correction needs its reason (up to 200 characters); nothing was changed.", true},
            accountLocation(*device)};
  }
  // The results are listed without a default, so that a compiler can warn when a new one is added
  // but not handled here.
  switch (context.store.accounts().correctCoins(*device, {*delta, *reason},
                                                context.session.operatorName)) {
    case CorrectionResult::Done:
      // The sign is spelled out for additions: a delta of 250 reads as "corrected by +250 coins".
      return {{"The balance was corrected by " + std::string(*delta > 0 ? "+" : "") +
                   groupedNumber(*delta) + " coins.",
               false},
              accountLocation(*device)};
    case CorrectionResult::UnknownAccount:
      return {{"No account has this device id.", true}, "/accounts"};
    // A delta of 0 is a valid whole number within the range accepted above, so it is turned down
    // only at this point.
    case CorrectionResult::NoChange:
      return {{"A correction of 0 coins changes nothing.", true}, accountLocation(*device)};
    case CorrectionResult::BalanceOutOfRange:
      return {{"The balance would leave the range 0 to 2,147,483,647; nothing was changed.", true},
              accountLocation(*device)};
    // Leaves the switch for the return below it, which also gives the function a result on the
    // path past the switch.
    case CorrectionResult::NoReason:
      break;
  }
  return {{"A correction needs its reason; nothing was changed.", true}, accountLocation(*device)};
}

}  // namespace pillowick::server::console
