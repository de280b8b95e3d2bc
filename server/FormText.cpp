/*
 * Decodes URL escapes and splits form text into parameters. parseFormText() cuts at '&', then at
 * '=', and decodes name and value only afterwards, so an escaped %26 or %3D stays data instead of
 * acting as a separator. Malformed escapes are kept as literal text, not rejected.
 */
#include "server/FormText.h"

#include <cstdint>
#include <optional>
#include <set>

namespace pillowick::server {

namespace {

// Each digit shifts the earlier ones up four bits: "4F" gives 4, then 4 * 16 + 15 = 79. Callers
// pass two or four digits, so the value cannot overflow.
std::optional<unsigned> hexValue(std::string_view digits) {
  unsigned value = 0;
  for (const char c : digits) {
    value <<= 4;
    if (c >= '0' && c <= '9') {
      value |= static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      value |= static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      value |= static_cast<unsigned>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
  }
  return value;
}

// Codes come from four hex digits, so three bytes are enough: 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Calls `each` for every trimmed, non-empty piece of `text` between `separator`s.
template <class Each>
void forEachPiece(std::string_view text, char separator, Each each) {
  std::size_t start = 0;
  while (start <= text.size()) {
    // Clamping npos to the size ends the loop after the last piece; unclamped, end + 1 would wrap
    // to 0 and start over.
    const auto end = std::min(text.find(separator, start), text.size());
    const auto piece = trimmed(text.substr(start, end - start));
    if (!piece.empty()) {
      each(piece);
    }
    start = end + 1;
  }
}

}  // namespace

std::string decodeUrl(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%' && i + 1 < text.size()) {
      if (text[i + 1] == 'u' && i + 5 < text.size()) {
        if (const auto code = hexValue(text.substr(i + 2, 4))) {
          appendUtf8(out, *code);
          // "%u0041" is six characters: five are skipped here and the loop's own ++i takes the
          // sixth.
          i += 5;
          continue;
        }
      } else if (i + 2 < text.size()) {
        if (const auto byte = hexValue(text.substr(i + 1, 2))) {
          out += static_cast<char>(*byte);
          i += 2;
          continue;
        }
      }
      // Only the '%' is copied; the characters after it are read afresh, so "%zz" comes out
      // unchanged.
      out += c;
    } else if (c == '+' && plusIsSpace) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

void parseFormText(std::string_view text, FormParams& params) {
  std::set<std::string_view> seen;
  forEachPiece(text, '&', [&](std::string_view pair) {
    // Pairs are compared before decoding, so "a=1" and "a=%31" count as different.
    if (!seen.insert(pair).second) {
      return;
    }
    std::string_view key;
    std::string_view value;
    bool haveKey = false;
    forEachPiece(pair, '=', [&](std::string_view part) {
      if (!haveKey) {
        key = part;
        haveKey = true;
      } else {
        // The last part wins: "a=b=c" gives "a" the value "c", and "a=" leaves it empty.
        value = part;
      }
    });
    if (haveKey) {
      params.emplace(decodeUrl(key, true), decodeUrl(value, true));
    }
  });
}

}  // namespace pillowick::server
