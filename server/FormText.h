// URL decoding and URL-encoded forms, read the way the game's HTTP clients have always been read
// by this server: spaces around a pair trimmed, '+' a space in form text, %XX and %uXXXX decoded,
// a pair repeated exactly once counted once, a pair without a name dropped.
#pragma once

#include <string>
#include <string_view>

#include "server/HttpMessage.h"

namespace pillowick::server {

// `plusIsSpace` is true in form text, false in a path.
[[nodiscard]] std::string decodeUrl(std::string_view text, bool plusIsSpace);
// Adds the pairs of `text` (a query string or a URL-encoded body) to `params`.
void parseFormText(std::string_view text, FormParams& params);

}  // namespace pillowick::server
