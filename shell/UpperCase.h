#pragma once
// Upper case for labels in any of the game's languages, with Unicode's full case mapping (ICU): one
// letter may become two ("ß" -> "SS"), Vietnamese keeps its tone marks ("Hủy bỏ" -> "HỦY BỎ"), and
// scripts without case (Thai, Arabic) come back unchanged. Never byte by byte, which would break
// every letter outside ASCII. Text that is not valid UTF-8 comes back as it was.

#include <string>
#include <string_view>

namespace shell {

[[nodiscard]] std::string upperCased(std::string_view utf8);

} // namespace shell
