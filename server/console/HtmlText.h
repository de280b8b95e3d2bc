// Text made safe for the places it goes in a page: element content and quoted attribute values
// (escapeHtml), and URL query values (encodeUrlComponent). Every text from the store or from a
// request passes through one of them on its way into a page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pillowick::server::console {

[[nodiscard]] std::string escapeHtml(std::string_view text);
[[nodiscard]] std::string encodeUrlComponent(std::string_view text);
// 1234567 -> "1,234,567"
[[nodiscard]] std::string groupedNumber(std::int64_t number);

}  // namespace pillowick::server::console
