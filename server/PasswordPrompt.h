// Reads a new operator's password: from the terminal without echo (typed twice, so a typing
// mistake does not lock the operator out), or as the first line of standard input when it is not a
// terminal, so scripts can pipe it in. The password never appears on the command line, where other
// users of the machine could read it.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>

namespace pillowick::server {

// Nothing when the input ended first or the two typed passwords differ (said on `err`).
[[nodiscard]] std::optional<std::string> readNewPassword(std::istream& in, std::ostream& err);

}  // namespace pillowick::server
