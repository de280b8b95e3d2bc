/*
 * Turns raw request parameters into checked values. text() is the gate: it turns away absent,
 * overlong or control-bearing input, and the other value accessors pass through it before adding
 * their own test. An empty optional does not say whether the field was missing or malformed. The
 * request is held by reference, so it must outlive this object.
 */
#include "server/FormFields.h"

#include <algorithm>

#include "server/NumberText.h"

namespace pillowick::server {

FormFields::FormFields(const HttpRequest& request) : request_(request) {}

bool FormFields::has(const std::string& name) const { return request_.hasParam(name); }

std::optional<std::string> FormFields::text(const std::string& name, std::size_t maxLength) const {
  if (!request_.hasParam(name)) {
    return std::nullopt;
  }
  std::string value = request_.paramValue(name);
  const bool hasControl = std::any_of(value.begin(), value.end(), [](char c) {
    // Without the cast, bytes from 0x80 up, as in UTF-8 text, would be negative where char is
    // signed and count as control characters.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
  if (value.size() > maxLength || hasControl) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::string> FormFields::nonEmptyText(const std::string& name,
                                                    std::size_t maxLength) const {
  auto value = text(name, maxLength);
  if (!value || value->empty()) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::string> FormFields::optionalText(const std::string& name,
                                                    std::size_t maxLength) const {
  // Absence is settled here because text() answers it with the same nothing as invalid input.
  if (!request_.hasParam(name)) {
    return std::string();
  }
  return text(name, maxLength);
}

std::optional<std::int64_t> FormFields::integer(const std::string& name, std::int64_t minimum,
                                                std::int64_t maximum) const {
  const auto value = text(name);
  if (!value) {
    return std::nullopt;
  }
  const auto number = parseInteger(*value);
  if (!number || *number < minimum || *number > maximum) {
    return std::nullopt;
  }
  return number;
}

std::optional<double> FormFields::decimal(const std::string& name) const {
  const auto value = text(name);
  if (!value) {
    return std::nullopt;
  }
  return parseDecimal(*value);
}

}  // namespace pillowick::server
