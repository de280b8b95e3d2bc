#include "server/Answers.h"

#include <httplib.h>

#include <string>

namespace pillowick::server {

namespace {

std::string exactPath(std::string_view name) {
  std::string pattern = "/";
  for (const char c : name) {
    if (c == '.') {
      pattern += "\\.";
    } else {
      pattern += c;
    }
  }
  return pattern;
}

void route(httplib::Server& server, std::string_view name, const std::string& method,
           EndpointHandler handler) {
  const std::string pattern = exactPath(name);
  auto wrongMethod = [method](const httplib::Request&, httplib::Response& response) {
    response.status = 405;
    response.set_header("Allow", method);
    response.set_content("method not allowed\n", "text/plain");
  };
  server.Get(pattern, method == "GET" ? handler : wrongMethod);
  server.Post(pattern, method == "POST" ? handler : wrongMethod);
  server.Put(pattern, wrongMethod);
  server.Patch(pattern, wrongMethod);
  server.Delete(pattern, wrongMethod);
}

}  // namespace

JsonObjectText acceptedAnswer() { return JsonObjectText().text("error", "false"); }

void answerJson(httplib::Response& response, const JsonObjectText& answer) {
  response.status = 200;
  response.set_header("Cache-Control", "no-store");
  response.set_content(answer.str(), "application/json");
}

void answerAccepted(httplib::Response& response) { answerJson(response, acceptedAnswer()); }

void answerRefusal(httplib::Response& response, Refusal refusal) {
  answerJson(response, JsonObjectText().text("error", "true").text("message", describe(refusal)));
}

void answerText(httplib::Response& response, std::string_view text) {
  response.status = 200;
  response.set_header("Cache-Control", "no-store");
  response.set_content(std::string(text), "text/plain");
}

void answerOutcome(httplib::Response& response, Refusal refusal) {
  if (refusal == Refusal::None) {
    answerAccepted(response);
  } else {
    answerRefusal(response, refusal);
  }
}

void routePost(httplib::Server& server, std::string_view name, EndpointHandler handler) {
  route(server, name, "POST", std::move(handler));
}

void routeGet(httplib::Server& server, std::string_view name, EndpointHandler handler) {
  route(server, name, "GET", std::move(handler));
}

void routeOpenPost(httplib::Server& server, std::string_view name, GameStore& store,
                   OpenEndpoint endpoint) {
  routePost(server, name,
            [&store, endpoint](const httplib::Request& request, httplib::Response& response) {
              endpoint(store, FormFields(request), response);
            });
}

void routeDevicePost(httplib::Server& server, std::string_view name, GameStore& store,
                     DeviceEndpoint endpoint) {
  routePost(server, name,
            [&store, endpoint](const httplib::Request& request, httplib::Response& response) {
              const FormFields fields(request);
              const auto deviceId = fields.nonEmptyText("device_id");
              const auto password = fields.nonEmptyText("device_password");
              const auto accountId = deviceId && password
                                         ? store.devices().authenticate(*deviceId, *password)
                                         : std::nullopt;
              if (!accountId) {
                answerRefusal(response, Refusal::NotAuthorised);
                return;
              }
              endpoint(store, fields, *accountId, response);
            });
}

}  // namespace pillowick::server
