/*
 * Assembles the complete HTML document around a page's content and holds the console's style sheet
 * and script as constants. renderPage writes the head, the header, the notice and the content in
 * that order, and takes everything that varies from the PageFrame. Whether the frame has an
 * operator name decides between the layout of a session, with navigation and logout, and the
 * narrow one for pages outside it. The class names and ids written here and by the pages must
 * match those the style sheet and script look for.
 */
#include "server/console/PageLayout.h"

#include <array>

#include "server/console/HtmlText.h"

namespace pillowick::server::console {

namespace {

// One navigation entry. Both texts go into the page unescaped, so they must stay literals without
// special HTML characters.
struct Section {
  std::string_view path;
  std::string_view label;
};

// The navigation shows these in this order. A page is marked as current when its
// PageFrame::section equals a path here exactly, so changing a path means changing the pages that
// name it as well.
constexpr std::array kSections{
    Section{"/payouts", "Payouts"},     Section{"/accounts", "Accounts"},
    Section{"/settings", "Settings"},   Section{"/statistics", "Statistics"},
    Section{"/audit", "Audit log"},
};

// The .state rules take a state's own text as the class name, as stateBadge writes it. A state
// without a rule here still shows, in the plain grey of .state. The .notice.bad rule colours
// refused notices and .alone makes the narrow column, both written by renderPage.
constexpr std::string_view kStyleSheet = R"css(
:root { --ink: #1f2430; --muted: #5b6475; --line: #d9dde5; --accent: #6a3fd4;
        --good: #1d7a46; --bad: #b3261e; --paper: #f6f7fb; }
* { box-sizing: border-box; }
body { margin: 0; font: 15px/1.45 "DejaVu Sans", sans-serif; color: var(--ink);
       background: var(--paper); }
header { display: flex; align-items: center; gap: 24px; padding: 10px 24px;
         background: #2b2346; color: #fff; }
header .brand { font-weight: bold; font-size: 18px; letter-spacing: .5px; }
header nav { display: flex; gap: 4px; flex: 1; }
header nav a { color: #d8d0f5; text-decoration: none; padding: 6px 12px; border-radius: 6px; }
header nav a.current, header nav a:hover { background: #4a3c7a; color: #fff; }
header .who { display: flex; align-items: center; gap: 10px; color: #d8d0f5; }
main { max-width: 1100px; margin: 24px auto; padding: 0 24px; }
h1 { font-size: 22px; margin: 0 0 16px; }
h2 { font-size: 17px; margin: 24px 0 8px; }
.card { background: #fff; border: 1px solid var(--line); border-radius: 10px; padding: 16px 20px;
        margin-bottom: 16px; }
table { width: 100%; border-collapse: collapse; background: #fff; }
th, td { text-align: left; padding: 7px 10px; border-bottom: 1px solid var(--line);
         vertical-align: top; }
th { font-size: 13px; color: var(--muted); font-weight: normal; text-transform: uppercase; }
td.number, th.number { text-align: right; font-variant-numeric: tabular-nums; }
.notice { padding: 10px 14px; border-radius: 8px; margin-bottom: 16px; background: #e7f4ec;
          color: var(--good); border: 1px solid #b9dfc7; }
.notice.bad, .error { background: #fbeaea; color: var(--bad); border: 1px solid #efc4c1;
                      padding: 10px 14px; border-radius: 8px; }
.state { font-size: 13px; padding: 2px 8px; border-radius: 10px; background: #eceef3; }
.state.pending { background: #fff2cc; color: #7a5a00; }
.state.approved { background: #e7f4ec; color: var(--good); }
.state.refused, .state.banned { background: #fbeaea; color: var(--bad); }
button, .button { font: inherit; padding: 6px 14px; border-radius: 6px; border: 1px solid #4a3c7a;
                  background: var(--accent); color: #fff; cursor: pointer; text-decoration: none;
                  display: inline-block; }
button.quiet, .button.quiet { background: #fff; color: var(--accent); }
button.danger, .button.danger { background: var(--bad); border-color: #8c1d17; }
button:disabled { opacity: .5; cursor: wait; }
input, select { font: inherit; padding: 5px 8px; border: 1px solid var(--line); border-radius: 6px; }
form.inline { display: inline; }
.row { display: flex; gap: 12px; align-items: end; flex-wrap: wrap; }
.row label { display: flex; flex-direction: column; font-size: 13px; color: var(--muted); gap: 2px; }
dl.facts { display: grid; grid-template-columns: max-content 1fr; gap: 6px 20px; margin: 0; }
dl.facts dt { color: var(--muted); }
dl.facts dd { margin: 0; }
.muted { color: var(--muted); }
.charts { display: grid; grid-template-columns: 1fr 1fr; gap: 16px; }
.charts .card h2 { margin-top: 0; }
.alone { max-width: 420px; margin: 80px auto; }
.login form { display: flex; flex-direction: column; gap: 12px; }
.login input { width: 100%; }
.preview { font-size: 18px; }
#audit td:first-child, #coin-changes td:last-child { white-space: nowrap; }
code { font-family: "DejaVu Sans Mono", monospace; font-size: 13px; }
)css";

// Disables a form's buttons once it is sent (a double click sends it once; the server would refuse
// the second anyway), and previews the dollar value of 1,000 coins while the rate is typed.
constexpr std::string_view kScript = R"js(
document.addEventListener('submit', function (event) {
  var buttons = event.target.querySelectorAll('button');
  setTimeout(function () { buttons.forEach(function (b) { b.disabled = true; }); }, 0);
});
document.addEventListener('input', function (event) {
  if (event.target.id !== 'exchange_new') { return; }
  var out = document.getElementById('preview-typed');
  var rate = Number(event.target.value);
  if (!out) { return; }
  if (!(rate > 0) || !isFinite(rate)) { out.textContent = 'not a rate'; return; }
  if (rate > 0.9) { rate = rate * 1e-10; }
  var dollars = rate * 1000, decimals = 2;
  while (decimals < 8 && Math.abs(dollars) < Math.pow(10, -decimals)) { decimals++; }
  out.textContent = '$' + dollars.toFixed(decimals);
});
)js";

}  // namespace

// Put this in each form that posts within a session, since an action runs only with the session's
// token. The login form uses its own login_token field instead.
std::string csrfField(std::string_view csrfToken) {
  return R"(<input type="hidden" name="csrf" value=")" + escapeHtml(csrfToken) + R"(">)";
}

// The title, operator name, token and notice are escaped here, so callers pass them as plain text;
// escaping them beforehand would show entities on the page. `content` is inserted as it is. The
// frame's string views are only read during the call, so they need not outlive it.
std::string renderPage(const PageFrame& frame, std::string_view content) {
  std::string page = R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>)" + escapeHtml(frame.title) +
                     R"( · Pillowick console</title>
<link rel="stylesheet" href="/static/console.css">
<script src="/static/console.js" defer></script>
</head><body>
<header><span class="brand">Pillowick console</span>)";
  // A frame with an operator name must also carry that session's CSRF token, because the logout
  // form below sends it.
  if (!frame.operatorName.empty()) {
    page += "<nav>";
    for (const Section& section : kSections) {
      page += R"(<a href=")" + std::string(section.path) + '"' +
              (section.path == frame.section ? R"( class="current")" : "") + ">" +
              std::string(section.label) + "</a>";
    }
    // Logout is a form and not a link because it changes the session: it has to be a POST with the
    // token.
    page += R"(</nav><span class="who">)" + escapeHtml(frame.operatorName) +
            R"(<form class="inline" method="post" action="/logout">)" +
            csrfField(frame.csrfToken) +
            R"(<button class="quiet" type="submit">Log out</button></form></span>)";
  }
  page += "</header>\n<main>\n";
  // An empty text means there is no notice, whatever its refused flag says.
  if (!frame.notice.text.empty()) {
    // The class attribute is left open so that " bad" can join it: a refusal gives class="notice
    // bad", a success class="notice".
    page += std::string(R"(<div class="notice)") + (frame.notice.refused ? " bad" : "") +
            R"(" id="notice">)" + escapeHtml(frame.notice.text) + "</div>\n";
  }
  // Pages outside a session (the login, a refusal) stand alone in a narrow column.
  const bool alone = frame.operatorName.empty();
  // Opens the column that the same condition closes after the content; the two lines must change
  // together.
  page += alone ? R"(<div class="alone">)" : "";
  page += "<h1>" + escapeHtml(frame.title) + "</h1>\n";
  page += content;
  page += alone ? "</div>" : "";
  page += "\n</main></body></html>\n";
  return page;
}

// The view is of a constant with static lifetime, so it stays valid for the whole run.
std::string_view consoleStyleSheet() { return kStyleSheet; }
// The script also runs on pages without the rate field: it returns early when the input is another
// one or the preview element is absent. A typed rate above 0.9 is first multiplied by 1e-10, so
// 20000 becomes 0.000002 and the preview for 1,000 coins is "$0.002". Its decimals follow the same
// rule as dollarText, so typed and server-made amounts look alike. Buttons are disabled in a zero
// timeout, which runs after the submit event has been handled.
std::string_view consoleScript() { return kScript; }

}  // namespace pillowick::server::console
