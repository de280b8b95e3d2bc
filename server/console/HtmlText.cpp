/*
 * Prepares text and numbers for output in the console's HTML. The functions work in a single pass
 * and hold no state. The two encoders serve different places, so a value inside a link's query
 * goes through encodeUrlComponent and then escapeHtml.
 */
#include "server/console/HtmlText.h"

namespace pillowick::server::console {

// Escape a text once only: a second pass would turn "&lt;" into "&amp;lt;" and show the entity
// itself. Both quote characters are covered, so the result fits either kind of quoted attribute.
std::string escapeHtml(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string encodeUrlComponent(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    // Unsigned, because a negative char would give a negative index into kHex below. The UTF-8
    // bytes of "é" become "%C3%A9".
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' ||
                       byte == '.' || byte == '~';
    if (plain) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0f];
    }
  }
  return encoded;
}

std::string groupedNumber(std::int64_t number) {
  const std::string digits = std::to_string(number < 0 ? -number : number);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where a multiple of three digits remains: 1234567 gets one before the 2 and one
    // before the 5. The i > 0 test keeps 123456 from starting with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) {
      grouped += ',';
    }
    grouped += digits[i];
  }
  return number < 0 ? "-" + grouped : grouped;
}

}  // namespace pillowick::server::console
