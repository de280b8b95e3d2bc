/*
 * Lookups on a parsed request and the setters that fill an answer. A missing field and a missing
 * header both read as an empty string, so hasParam is what tells an absent field from an empty
 * one.
 */
#include "server/HttpMessage.h"

#include <strings.h>

namespace pillowick::server {

bool HttpRequest::hasParam(const std::string& name) const { return params.count(name) > 0; }

std::string HttpRequest::paramValue(const std::string& name) const {
  const auto found = params.find(name);
  return found == params.end() ? std::string() : found->second;
}

std::string HttpRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    // Sizes are compared first, as strncasecmp alone would let "Content-Type" match "Content".
    if (key.size() == name.size() && ::strncasecmp(key.data(), name.data(), name.size()) == 0) {
      return value;
    }
  }
  return {};
}

void HttpResponse::setHeader(std::string name, std::string value) {
  // Appends without replacing, so setting the same name twice keeps both entries.
  headers.emplace_back(std::move(name), std::move(value));
}

void HttpResponse::setContent(std::string content, std::string type) {
  body = std::move(content);
  contentType = std::move(type);
}

}  // namespace pillowick::server
