/*
 * Builds the login form and wraps it in the shared page frame. The token travels as a hidden field
 * beside the name and password, and an error paragraph appears above the form only when there is
 * an error text.
 */
#include "server/console/LoginPage.h"

#include "server/console/HtmlText.h"
#include "server/console/PageLayout.h"

namespace pillowick::server::console {

std::string renderLoginPage(std::string_view loginToken, std::string_view error) {
  std::string content = R"(<div class="card">)";
  if (!error.empty()) {
    content += R"(<p class="error" id="login-error">)" + escapeHtml(error) + "</p>";
  }
  content += R"(<form method="post" action="/login"><input type="hidden" name="login_token" value=")" +
             escapeHtml(loginToken) +
             R"("><label>Operator<br><input name="name" id="name" autocomplete="username" required autofocus></label>)"
             R"(<label>Password<br><input name="password" id="password" type="password" autocomplete="current-password" required></label>)"
             R"(<button type="submit" id="login">Log in</button></form></div>)";
  // The empty operator name makes renderPage leave out the navigation and logout button and use
  // the narrow column.
  return renderPage({"Log in", "", "", "", {}}, R"(<div class="login">)" + content + "</div>");
}

}  // namespace pillowick::server::console
