/*
 * Shapes the HTTP answers and wraps endpoint functions into handlers for the router. An open
 * endpoint runs straight away on the request's form fields; a device endpoint runs only after a
 * token was taken for the client address and the password check gave an account id. The handlers
 * hold the store and the token buckets by reference, so both must outlive the router.
 */
#include "server/Answers.h"

#include <string>

namespace pillowick::server {

JsonObjectText acceptedAnswer() { return JsonObjectText().text("error", "false"); }

// Refusals pass through here too and also get status 200: the verdict is in the body, not in the
// status. With no-store, caches do not keep an answer that may be outdated by the next request.
void answerJson(HttpResponse& response, const JsonObjectText& answer) {
  response.status = 200;
  response.setHeader("Cache-Control", "no-store");
  response.setContent(answer.str(), "application/json");
}

void answerAccepted(HttpResponse& response) { answerJson(response, acceptedAnswer()); }

void answerRefusal(HttpResponse& response, Refusal refusal) {
  answerJson(response, JsonObjectText().text("error", "true").text("message", describe(refusal)));
}

void answerText(HttpResponse& response, std::string_view text) {
  response.status = 200;
  response.setHeader("Cache-Control", "no-store");
  response.setContent(std::string(text), "text/plain");
}

void answerOutcome(HttpResponse& response, Refusal refusal) {
  if (refusal == Refusal::None) {
    answerAccepted(response);
  } else {
    answerRefusal(response, refusal);
  }
}

void routePost(Router& router, std::string_view name, EndpointHandler handler) {
  // The slash is added here, so names are passed without one.
  router.add("/" + std::string(name), "POST", std::move(handler));
}

void routeGet(Router& router, std::string_view name, EndpointHandler handler) {
  router.add("/" + std::string(name), "GET", std::move(handler));
}

std::string clientAddress(const HttpRequest& request) { return request.remoteAddress; }

std::string userIdField(const HttpRequest& request) { return request.paramValue("user_id"); }

// The bucket is captured by reference, the handler is moved into the closure. A token taken here
// stays spent whatever the handler answers.
EndpointHandler limited(TokenBucket& bucket, RequestKey key, EndpointHandler handler) {
  return [&bucket, key, handler = std::move(handler)](const HttpRequest& request,
                                                      HttpResponse& response) {
    // take returns a wait only when no token is left; an empty result means that one was taken.
    if (const auto wait = bucket.take(key(request))) {
      answerTooManyRequests(response, *wait);
      return;
    }
    handler(request, response);
  };
}

EndpointHandler openEndpoint(GameStore& store, OpenEndpoint endpoint) {
  return [&store, endpoint](const HttpRequest& request, HttpResponse& response) {
    // The fields are a temporary that ends with this call, so an endpoint must not keep references
    // to them.
    endpoint(store, FormFields(request), response);
  };
}

void routeOpenPost(Router& router, std::string_view name, GameStore& store,
                   OpenEndpoint endpoint) {
  routePost(router, name, openEndpoint(store, endpoint));
}

void routeDevicePost(Router& router, std::string_view name, GameStore& store,
                     DeviceEndpoint endpoint) {
  routePost(router, name,
            [&store, &failures = router.guard().failedAuth(), endpoint](
                const HttpRequest& request, HttpResponse& response) {
              // The token is spent before the check, which may hash, and given back when the
              // check passes: requests checked at the same moment cannot all pass on one token.
              if (const auto wait = failures.take(request.remoteAddress)) {
                answerTooManyRequests(response, *wait);
                return;
              }
              const FormFields fields(request);
              const auto deviceId = fields.nonEmptyText("device_id");
              const auto password = fields.nonEmptyText("device_password");
              // A missing field skips authenticate and gives the same empty result as a failed
              // check, which leads to the same refusal.
              const auto accountId = deviceId && password
                                         ? store.devices().authenticate(*deviceId, *password)
                                         : std::nullopt;
              // Returning without giveBack is what counts the failure: the token stays spent.
              if (!accountId) {
                answerRefusal(response, Refusal::NotAuthorised);
                return;
              }
              // Given back before the endpoint runs, so a refusal by the endpoint itself, such as
              // for a ban, does not count as a failed check.
              failures.giveBack(request.remoteAddress);
              endpoint(store, fields, *accountId, response);
            });
}

}  // namespace pillowick::server
