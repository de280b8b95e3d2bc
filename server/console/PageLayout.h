// The frame every console page shares: the head with the console's own style sheet and script
// (served by the console itself; nothing is fetched from elsewhere), the navigation, the operator's
// name with the logout button, the notice of the last action, and the page's own content.
#pragma once

#include <string>
#include <string_view>

#include "server/console/ConsoleSessions.h"

namespace pillowick::server::console {

struct PageFrame {
  std::string_view title;
  // The path of the navigation entry to mark as current ("/payouts", ...); empty: none.
  std::string_view section;
  // Empty on the login page: no navigation then.
  std::string_view operatorName;
  std::string_view csrfToken;
  Notice notice;
};

// `content` is HTML already escaped where it holds outside text.
[[nodiscard]] std::string renderPage(const PageFrame& frame, std::string_view content);

// The hidden field that carries the session's CSRF token in a form.
[[nodiscard]] std::string csrfField(std::string_view csrfToken);

// The style sheet and script at /static/console.css and /static/console.js.
[[nodiscard]] std::string_view consoleStyleSheet();
[[nodiscard]] std::string_view consoleScript();

}  // namespace pillowick::server::console
