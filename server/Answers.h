// The answer forms of the game's endpoints: JSON objects whose "error" is the verdict (the string
// "false" when accepted), bare texts, and the routes that bind them to paths.
#pragma once

#include <string>
#include <string_view>

#include "server/FormFields.h"
#include "server/GameStore.h"
#include "server/JsonObjectText.h"
#include "server/Refusal.h"
#include "server/Router.h"
#include "server/TokenBucket.h"

namespace pillowick::server {

// An endpoint that anyone may call.
using OpenEndpoint = void (*)(GameStore& store, const FormFields& fields,
                              HttpResponse& response);
// An endpoint called only once the device's identity was checked.
using DeviceEndpoint = void (*)(GameStore& store, const FormFields& fields, std::int64_t accountId,
                                HttpResponse& response);

// An object that starts with the accepted verdict; the caller adds the endpoint's keys.
[[nodiscard]] JsonObjectText acceptedAnswer();
void answerJson(HttpResponse& response, const JsonObjectText& answer);
void answerAccepted(HttpResponse& response);
void answerRefusal(HttpResponse& response, Refusal refusal);
// The bare verdict: accepted for Refusal::None, else the refusal.
void answerOutcome(HttpResponse& response, Refusal refusal);
void answerText(HttpResponse& response, std::string_view text);

// Binds a handler to "/" + name for one method; the other methods on that path answer 405.
void routePost(Router& router, std::string_view name, EndpointHandler handler);
void routeGet(Router& router, std::string_view name, EndpointHandler handler);
// The key of a request in a TokenBucket: its client address, or a field of its form.
using RequestKey = std::string (*)(const HttpRequest& request);
[[nodiscard]] std::string clientAddress(const HttpRequest& request);
[[nodiscard]] std::string userIdField(const HttpRequest& request);
// `handler` behind a token of `bucket` per call, keyed by `key`; no token left answers 429.
[[nodiscard]] EndpointHandler limited(TokenBucket& bucket, RequestKey key, EndpointHandler handler);
[[nodiscard]] EndpointHandler openEndpoint(GameStore& store, OpenEndpoint endpoint);

void routeOpenPost(Router& router, std::string_view name, GameStore& store,
                   OpenEndpoint endpoint);
// A POST endpoint that first checks the device's identity fields; an unknown device and a wrong
// or missing password get one and the same refusal. Failed checks are counted per client
// address, and an address out of tokens is answered 429 before any password is hashed.
void routeDevicePost(Router& router, std::string_view name, GameStore& store,
                     DeviceEndpoint endpoint);

}  // namespace pillowick::server
