// The fields of a request's URL-encoded form, read strictly.
//
// Each accessor yields nothing when the field is missing or is not what it must be, so a handler
// refuses instead of guessing. Text never contains control characters and is bounded in length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "server/HttpMessage.h"

namespace pillowick::server {

class FormFields {
 public:
  // Long enough for any device id, password, account or id the game sends.
  static constexpr std::size_t kMaxTextLength = 256;

  explicit FormFields(const HttpRequest& request);

  [[nodiscard]] bool has(const std::string& name) const;
  // Present, at most `maxLength` bytes, no control characters; may be empty.
  [[nodiscard]] std::optional<std::string> text(const std::string& name,
                                                std::size_t maxLength = kMaxTextLength) const;
  // As text(), and not empty.
  [[nodiscard]] std::optional<std::string> nonEmptyText(
      const std::string& name, std::size_t maxLength = kMaxTextLength) const;
  // The field's text when it is present and valid text, an empty text when it is absent.
  [[nodiscard]] std::optional<std::string> optionalText(
      const std::string& name, std::size_t maxLength = kMaxTextLength) const;
  // A whole number within [minimum, maximum].
  [[nodiscard]] std::optional<std::int64_t> integer(const std::string& name, std::int64_t minimum,
                                                    std::int64_t maximum) const;
  // A finite decimal number.
  [[nodiscard]] std::optional<double> decimal(const std::string& name) const;

 private:
  const HttpRequest& request_;
};

}  // namespace pillowick::server
