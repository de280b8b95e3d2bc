/*
 * Shows the payout queue and takes an operator's decision on a payout in two steps. The queue
 * links each pending payout to a confirmation page, whose form posts the id and decision to
 * decidePayout; that asks the store to approve or refuse and sends the browser back to the queue
 * with a notice. The GET pages only read from the store. Nothing is kept here between the steps,
 * so the action reads and checks its fields afresh.
 */
#include "server/console/PayoutPages.h"

#include <limits>
#include <optional>

#include "server/console/ConsoleText.h"
#include "server/console/HtmlText.h"
#include "server/console/PageLayout.h"

namespace pillowick::server::console {

namespace {

// Limits the decided list alone; pending payouts are listed as the store returns them.
constexpr std::int64_t kDecidedShown = 100;

// The state serves as both the label and a CSS class, so its text has to match a .state rule in
// the style sheet to get a colour.
std::string stateBadge(const std::string& state) {
  return R"(<span class="state )" + escapeHtml(state) + R"(">)" + escapeHtml(state) + "</span>";
}

// Device id, user id, payout account and amount are outside text and are escaped, the device id
// inside accountLink. `cash` is already text and is shown as stored, while the coin counts are
// numbers and get grouped.
std::string payoutRow(const PayoutRecord& payout, std::chrono::sys_seconds now) {
  std::string row = R"(<tr id="payout-)" + std::to_string(payout.id) + R"("><td class="number">)" +
                    std::to_string(payout.id) + "</td><td>" + accountLink(payout.deviceId) +
                    R"(<br><span class="muted">user )" + escapeHtml(payout.userId) +
                    "</span></td><td>" + escapeHtml(paymentMethodName(payout.paymentMethod)) +
                    "<br><code>" + escapeHtml(payout.payoutAccount) +
                    R"(</code></td><td class="number">$)" + escapeHtml(payout.cash) +
                    R"(</td><td class="number">)" + groupedNumber(payout.coins) +
                    R"(</td><td class="number">)" + groupedNumber(payout.accountCoins) +
                    "</td><td>" + ageText(now - payout.requestedAt) + "</td><td>" +
                    stateBadge(payout.state) + "</td><td>";
  // Only a pending payout gets buttons. They are plain links to the confirmation page, so
  // following one changes nothing yet.
  if (payout.state == "pending") {
    const std::string id = std::to_string(payout.id);
    // The ampersand between the parameters is written as &amp; because it stands inside an HTML
    // attribute.
    row += R"(<a class="button" href="/payouts/confirm?id=)" + id +
           R"(&amp;decision=approve">Approve…</a> <a class="button danger" href="/payouts/confirm?id=)" +
           id + R"(&amp;decision=refuse">Refuse…</a>)";
  } else if (payout.decidedAt) {
    row += R"(<span class="muted">)" + ageText(now - *payout.decidedAt) + " ago</span>";
  }
  return row + "</td></tr>\n";
}

std::string payoutTable(const std::vector<PayoutRecord>& payouts, std::chrono::sys_seconds now) {
  std::string table =
      R"(<table><thead><tr><th class="number">#</th><th>Account</th><th>Method</th>)"
      R"(<th class="number">Amount</th><th class="number">Coins</th>)"
      R"(<th class="number">Balance now</th><th>Age</th><th>State</th><th></th></tr></thead><tbody>)";
  for (const PayoutRecord& payout : payouts) {
    table += payoutRow(payout, now);
  }
  return table + "</tbody></table>";
}

// Three results: true to approve, false to refuse, and nothing for any other text. Callers must
// test for a value before reading it, because a refusal is a present false, and a garbled decision
// must not count as one.
std::optional<bool> approving(const FormFields& fields) {
  const auto decision = fields.text("decision");
  if (decision == "approve") {
    return true;
  }
  if (decision == "refuse") {
    return false;
  }
  return std::nullopt;
}

Notice decisionNotice(std::int64_t id, bool approve, PayoutDecision decision) {
  const std::string payout = "Payout " + std::to_string(id);
  // Without a default case, compilers that check switches over enums can point out a newly added
  // PayoutDecision. The return after the switch covers values outside the enum; its empty text
  // makes renderPage show no notice.
  switch (decision) {
    case PayoutDecision::Done:
      return {payout + (approve ? " approved: its coins were deducted." : " refused."), false};
    case PayoutDecision::UnknownPayout:
      return {"There is no payout " + std::to_string(id) + ".", true};
    case PayoutDecision::NotPending:
      return {payout + " was already decided; nothing was changed.", true};
    case PayoutDecision::BalanceTooLow:
      return {payout + " was not approved: the balance no longer covers it.", true};
  }
  return {"", true};
}

}  // namespace

Page payoutQueuePage(PageContext& context) {
  const std::vector<PayoutRecord> pending = context.store.payouts().listPending();
  const std::vector<PayoutRecord> decided =
      context.store.payouts().listRecentlyDecided(kDecidedShown);
  // Read once, so the ages in both tables are measured from the same moment.
  const auto now = context.clock.now();
  std::string content = "<h2>Pending (" + std::to_string(pending.size()) + ")</h2>";
  content += pending.empty() ? R"(<p class="muted">No payout is waiting.</p>)"
                             : payoutTable(pending, now);
  content += "<h2>Decided</h2>";
  content += decided.empty() ? R"(<p class="muted">None yet.</p>)" : payoutTable(decided, now);
  return {"Payout queue", "/payouts", content};
}

Page payoutConfirmPage(PageContext& context) {
  const auto id = context.fields.integer("id", 1, std::numeric_limits<std::int64_t>::max());
  const auto approve = approving(context.fields);
  // The store is asked only when the id was a whole number of at least 1; a bad id and an unknown
  // payout then end in the same 404 page.
  const auto payout = id ? context.store.payouts().find(*id) : std::nullopt;
  // `!approve` asks whether a decision was given at all, not whether it was a refusal; `*approve`
  // below holds the choice.
  if (!payout || !approve) {
    return {"No such payout", "/payouts",
            R"(<p class="error">There is no such payout.</p><p><a href="/payouts">Back to the queue</a></p>)",
            404};
  }
  const std::string verb = *approve ? "Approve" : "Refuse";
  std::string content = R"(<div class="card"><dl class="facts"><dt>Payout</dt><dd>)" +
                        std::to_string(payout->id) + "</dd><dt>Account</dt><dd>" +
                        accountLink(payout->deviceId) + "</dd><dt>Method</dt><dd>" +
                        escapeHtml(paymentMethodName(payout->paymentMethod)) +
                        " <code>" + escapeHtml(payout->payoutAccount) +
                        "</code></dd><dt>Amount</dt><dd>$" + escapeHtml(payout->cash) +
                        "</dd><dt>Coins</dt><dd>" + groupedNumber(payout->coins) +
                        "</dd><dt>Balance now</dt><dd>" + groupedNumber(payout->accountCoins) +
                        "</dd><dt>State</dt><dd>" + stateBadge(payout->state) + "</dd></dl></div>";
  // The payout may have been decided since the queue was loaded, or the link may be an old one.
  // The facts are still shown, but without a form.
  if (payout->state != "pending") {
    content += R"(<p class="error">This payout was already decided.</p>)";
  } else {
    // The form repeats the id and decision as hidden fields, because the POST does not see this
    // page's query. The token field is needed for the action to run.
    content += std::string("<p>") +
               (*approve ? "Approving deducts " + groupedNumber(payout->coins) +
                               " coins from the balance. Send the money yourself."
                         : "Refusing leaves the balance; the player may ask again.") +
               R"(</p><form method="post" action="/payouts/decide" class="row">)" +
               csrfField(context.session.csrfToken) + R"(<input type="hidden" name="id" value=")" +
               std::to_string(payout->id) + R"("><input type="hidden" name="decision" value=")" +
               (*approve ? "approve" : "refuse") + R"("><button type="submit" id="confirm" class=")" +
               (*approve ? "" : "danger") + R"(">)" + verb + " payout " +
               std::to_string(payout->id) + "</button></form>";
  }
  content += R"(<p><a href="/payouts">Back to the queue</a></p>)";
  return {verb + " payout " + std::to_string(payout->id) + "?", "/payouts", content};
}

// Does not look at the payout's state first: it may have changed since the confirmation page was
// shown, for instance when two operators had it open. The store's result tells which case applied,
// and decisionNotice puts it into words.
ActionOutcome decidePayout(PageContext& context) {
  const auto id = context.fields.integer("id", 1, std::numeric_limits<std::int64_t>::max());
  const auto approve = approving(context.fields);
  // Stops before the store is touched when either field is missing or malformed.
  if (!id || !approve) {
    return {{"That decision was not understood; nothing was changed.", true}, "/payouts"};
  }
  // The name comes from the session and not from the form, so the decision is passed on under the
  // logged-in operator's name.
  const std::string& by = context.session.operatorName;
  const PayoutDecision decision =
      *approve ? context.store.payouts().approve(*id, by) : context.store.payouts().refuse(*id, by);
  return {decisionNotice(*id, *approve, decision), "/payouts"};
}

}  // namespace pillowick::server::console
