/*
 * Gathers the members of one JSON object as text in body_, without the braces. Each writer puts
 * the key and then its value, and returns the object so calls can be chained; str() wraps a copy,
 * so writing may go on after it.
 */
#include "server/JsonObjectText.h"

#include <nlohmann/json.hpp>

namespace pillowick::server {

std::string jsonString(std::string_view value) {
  return nlohmann::json(std::string(value))
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

JsonObjectText& JsonObjectText::text(std::string_view name, std::string_view value) {
  key(name);
  body_ += jsonString(value);
  return *this;
}

JsonObjectText& JsonObjectText::integer(std::string_view name, std::int64_t value) {
  key(name);
  body_ += std::to_string(value);
  return *this;
}

JsonObjectText& JsonObjectText::numberText(std::string_view name, std::string_view plainNumber) {
  key(name);
  // Goes in unquoted and unchecked; the caller must pass a valid JSON number.
  body_ += plainNumber;
  return *this;
}

JsonObjectText& JsonObjectText::null(std::string_view name) {
  key(name);
  body_ += "null";
  return *this;
}

std::string JsonObjectText::str() const { return "{" + body_ + "}"; }

void JsonObjectText::key(std::string_view name) {
  // An empty body_ means the first member, which takes no comma.
  if (!body_.empty()) {
    body_ += ',';
  }
  body_ += jsonString(name);
  body_ += ':';
}

}  // namespace pillowick::server
