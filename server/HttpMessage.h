// One HTTP request as the endpoints see it, and the answer they fill in.
//
// The HTTP front parses the wire into an HttpRequest (path decoded, form fields of the query and
// of a URL-encoded body in the order they came) and writes an HttpResponse back; the endpoints
// never see the connection.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pillowick::server {

using FormParams = std::multimap<std::string, std::string>;

struct HttpRequest {
  std::string method;
  std::string path;
  // Header names keep the case they were sent in; header() looks them up in any case.
  std::vector<std::pair<std::string, std::string>> headers;
  FormParams params;
  std::string body;
  // The client's address, for limits per source.
  std::string remoteAddress;

  [[nodiscard]] bool hasParam(const std::string& name) const;
  // The first value of a field that came more than once.
  [[nodiscard]] std::string paramValue(const std::string& name) const;
  [[nodiscard]] std::string header(std::string_view name) const;
};

struct HttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string contentType;
  std::string body;

  void setHeader(std::string name, std::string value);
  void setContent(std::string content, std::string type);
};

}  // namespace pillowick::server
