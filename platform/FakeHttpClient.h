#pragma once
// A scripted HttpClient for tests of the game code. It records every request, answers from queues
// kept per URL ending ("getCoins.php"), and lets the test decide when answers arrive:
//
//     FakeHttpClient http;
//     http.answer("getCoins.php", FakeHttpClient::json(R"({"error":"false","coins":1200})"));
//     http.holdAnswers(true);            // requests now wait for release()
//     ... run the game ...
//     http.release(http.lastRequestTo("getCoins.php")->id);
//
// An answer is chosen when the request starts: the first queued answer for the longest matching URL
// ending, else the standing answer for that ending, else the default answer (a transport failure that
// names the unscripted URL, until the test sets another).

#include "platform/HttpClient.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FakeHttpClient final : public HttpClient {
public:
    struct Recorded {
        RequestId id = 0;
        HttpRequest request;

        // The value of a form field, or empty when the request has no such field.
        [[nodiscard]] std::optional<std::string> field(std::string_view name) const;
        [[nodiscard]] bool isGet() const { return request.method == HttpRequest::Method::Get; }
    };

    [[nodiscard]] static HttpResponse json(std::string body, long status = 200);
    [[nodiscard]] static HttpResponse text(std::string body, long status = 200);
    [[nodiscard]] static HttpResponse transportFailure(std::string error = "connection refused");

    // One answer for the next request whose URL ends with `urlSuffix` (queued in order).
    void answer(std::string urlSuffix, HttpResponse response);
    // The answer for every such request once its queue is empty.
    void answerAlways(std::string urlSuffix, HttpResponse response);
    void setDefaultAnswer(HttpResponse response);

    // While held, requests wait until released; releasing decides the order they finish in.
    void holdAnswers(bool hold);
    bool release(RequestId id);
    bool release(RequestId id, HttpResponse replacement);
    void releaseAll();

    [[nodiscard]] std::vector<Recorded> const& requests() const { return requests_; }
    [[nodiscard]] std::vector<Recorded> requestsTo(std::string_view urlSuffix) const;
    [[nodiscard]] Recorded const* lastRequestTo(std::string_view urlSuffix) const;
    [[nodiscard]] std::size_t countTo(std::string_view urlSuffix) const { return requestsTo(urlSuffix).size(); }
    [[nodiscard]] std::vector<RequestId> heldIds() const;

    RequestId start(HttpRequest request) override;
    [[nodiscard]] std::vector<FinishedRequest> poll() override;
    void waitForActivity(int) override { }
    void cancel(RequestId id) override;
    [[nodiscard]] std::size_t inFlight() const override { return held_.size() + ready_.size(); }

private:
    [[nodiscard]] HttpResponse takeAnswerFor(std::string_view url);

    std::map<std::string, std::deque<HttpResponse>, std::less<>> queued_;
    std::map<std::string, HttpResponse, std::less<>> standing_;
    std::optional<HttpResponse> default_;
    bool holding_ = false;
    std::vector<FinishedRequest> held_;
    std::vector<FinishedRequest> ready_;
    std::vector<Recorded> requests_;
    RequestId nextId_ = 1;
};

} // namespace platform
