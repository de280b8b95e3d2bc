/*
 * Renders recorded operator actions as one table, in the order the store returns them. The
 * entries' texts are escaped, as they are data placed into HTML, while the times come ready from
 * formatDateTime().
 */
#include "server/console/AuditPage.h"

#include "server/AuditLog.h"
#include "server/DateTimeText.h"
#include "server/console/HtmlText.h"

namespace pillowick::server::console {

namespace {

// The page has no paging, so entries beyond this limit do not appear on it.
constexpr std::size_t kEntriesShown = 300;

}  // namespace

Page auditPage(PageContext& context) {
  const auto entries = context.store.audit().recent(kEntriesShown);
  // An empty log returns early with a sentence, so the table below has at least one row.
  if (entries.empty()) {
    return {"Audit log", "/audit", R"(<p class="muted">No operator action yet.</p>)"};
  }
  std::string content =
      R"(<table id="audit"><thead><tr><th>When (UTC)</th><th>Who</th><th>What</th><th>Subject</th>)"
      R"(<th>Before</th><th></th><th>After</th></tr></thead><tbody>)";
  for (const AuditEntry& entry : entries) {
    content += "<tr><td>" + formatDateTime(entry.doneAt) + "</td><td>" +
               escapeHtml(entry.operatorName) + "</td><td>" + escapeHtml(entry.action) +
               "</td><td><code>" + escapeHtml(entry.subject) + "</code></td><td>" +
               escapeHtml(entry.before) + "</td><td>→</td><td>" + escapeHtml(entry.after) +
               "</td></tr>";
  }
  content += "</tbody></table>";
  return {"Audit log", "/audit", content};
}

}  // namespace pillowick::server::console
