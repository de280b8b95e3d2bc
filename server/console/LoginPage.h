// The login form. It carries a token of its own that must match the login cookie set with the
// form, so that another site cannot post a login in the operator's browser.
#pragma once

#include <string>
#include <string_view>

namespace pillowick::server::console {

[[nodiscard]] std::string renderLoginPage(std::string_view loginToken, std::string_view error);

}  // namespace pillowick::server::console
