// The answer forms of the game's endpoints: JSON objects whose "error" is the verdict (the string
// "false" when accepted), bare texts, and the routes that bind them to paths.
#pragma once

#include <functional>
#include <string_view>

#include "server/FormFields.h"
#include "server/GameStore.h"
#include "server/JsonObjectText.h"
#include "server/Refusal.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace pillowick::server {

using EndpointHandler = std::function<void(const httplib::Request&, httplib::Response&)>;
// An endpoint that anyone may call.
using OpenEndpoint = void (*)(GameStore& store, const FormFields& fields,
                              httplib::Response& response);
// An endpoint called only once the device's identity was checked.
using DeviceEndpoint = void (*)(GameStore& store, const FormFields& fields, std::int64_t accountId,
                                httplib::Response& response);

// An object that starts with the accepted verdict; the caller adds the endpoint's keys.
[[nodiscard]] JsonObjectText acceptedAnswer();
void answerJson(httplib::Response& response, const JsonObjectText& answer);
void answerAccepted(httplib::Response& response);
void answerRefusal(httplib::Response& response, Refusal refusal);
// The bare verdict: accepted for Refusal::None, else the refusal.
void answerOutcome(httplib::Response& response, Refusal refusal);
void answerText(httplib::Response& response, std::string_view text);

// Binds a handler to "/" + name for one method; the other methods on that path answer 405.
void routePost(httplib::Server& server, std::string_view name, EndpointHandler handler);
void routeGet(httplib::Server& server, std::string_view name, EndpointHandler handler);
void routeOpenPost(httplib::Server& server, std::string_view name, GameStore& store,
                   OpenEndpoint endpoint);
// A POST endpoint that first checks the device's identity fields; an unknown device and a wrong
// or missing password get one and the same refusal.
void routeDevicePost(httplib::Server& server, std::string_view name, GameStore& store,
                     DeviceEndpoint endpoint);

}  // namespace pillowick::server
