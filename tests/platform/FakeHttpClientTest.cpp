/*
 * Checks the scripted HTTP client that tests use in place of a network. Answers are prepared for
 * an address ending, start() returns an id, and poll() hands over the requests that have finished.
 * The tests fix which answer a request gets, how held requests finish once released, and what is
 * kept about each request for later questions.
 */
#include "platform/FakeHttpClient.h"

#include <gtest/gtest.h>

namespace {

using platform::FakeHttpClient;
using platform::HttpRequest;

HttpRequest post(std::string url, platform::FormFields form = {})
{
    return HttpRequest { HttpRequest::Method::PostForm, std::move(url), std::move(form) };
}

TEST(FakeHttpClient, AnswersQueuedPerEndpointInOrderThenStandingThenDefault)
{
    FakeHttpClient http;
    http.answer("getCoins.php", FakeHttpClient::json(R"({"coins":1})"));
    http.answer("getCoins.php", FakeHttpClient::json(R"({"coins":2})"));
    // Used only when the two queued answers are spent: a gets 1, b gets 2 and c gets this 500. d
    // matches no ending and falls to the default, a transport failure.
    http.answerAlways("getCoins.php", FakeHttpClient::json("{}", 500));

    auto const a = http.start(post("https://s/getCoins.php"));
    auto const b = http.start(post("https://s/getCoins.php"));
    auto const c = http.start(post("https://s/getCoins.php"));
    auto const d = http.start(post("https://s/putCoins.php"));
    EXPECT_EQ(http.inFlight(), 4u);

    auto const finished = http.poll();
    ASSERT_EQ(finished.size(), 4u);
    EXPECT_EQ(finished[0].id, a);
    EXPECT_EQ(finished[0].response.body, R"({"coins":1})");
    EXPECT_EQ(finished[1].id, b);
    EXPECT_EQ(finished[1].response.body, R"({"coins":2})");
    EXPECT_EQ(finished[2].id, c);
    EXPECT_TRUE(finished[2].response.isHttpFailure());
    EXPECT_EQ(finished[3].id, d);
    EXPECT_TRUE(finished[3].response.isTransportFailure());
    // The default failure names the address, which shows which endpoint had no answer prepared.
    EXPECT_NE(finished[3].response.transportError.find("putCoins.php"), std::string::npos);
    EXPECT_EQ(http.inFlight(), 0u);
    // A finished request is handed over once.
    EXPECT_TRUE(http.poll().empty());
}

TEST(FakeHttpClient, LongestMatchingEndingWins)
{
    FakeHttpClient http;
    // Both endings match the address. The longer one answers first; its single queued answer is
    // then spent, so the second request falls back to this shorter one.
    http.answerAlways(".php", FakeHttpClient::text("any"));
    http.answer("putCoins.php", FakeHttpClient::text("coins"));
    http.start(post("https://s/putCoins.php"));
    http.start(post("https://s/putCoins.php"));
    auto const finished = http.poll();
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_EQ(finished[0].response.body, "coins");
    EXPECT_EQ(finished[1].response.body, "any");
}

TEST(FakeHttpClient, HeldAnswersFinishInTheOrderReleased)
{
    FakeHttpClient http;
    http.setDefaultAnswer(FakeHttpClient::json(R"({"error":"false"})"));
    http.holdAnswers(true);
    auto const first = http.start(post("https://s/getCoins.php"));
    auto const second = http.start(post("https://s/putCoins.php"));
    auto const third = http.start(post("https://s/putAdAdv.php"));
    EXPECT_TRUE(http.poll().empty());
    EXPECT_EQ(http.inFlight(), 3u);

    EXPECT_TRUE(http.release(second));
    // An answer given at release replaces the default: this request fails although the default is
    // a JSON success.
    EXPECT_TRUE(http.release(first, FakeHttpClient::transportFailure()));
    EXPECT_FALSE(http.release(second)); // already released
    auto finished = http.poll();
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_EQ(finished[0].id, second);
    EXPECT_EQ(finished[1].id, first);
    EXPECT_TRUE(finished[1].response.isTransportFailure());

    // A cancelled request is gone for good, so releaseAll finds nothing to finish and no result
    // appears for it.
    http.cancel(third);
    http.releaseAll();
    EXPECT_TRUE(http.poll().empty());
    EXPECT_EQ(http.inFlight(), 0u);
}

TEST(FakeHttpClient, RecordsEveryRequestWithItsForm)
{
    FakeHttpClient http;
    http.start(post("https://s/putCoins.php", { { "device_id", "d" }, { "coins", "1700" } }));
    http.start(HttpRequest { HttpRequest::Method::Get, "https://s/getDatetime.php", {} });
    // Requests are recorded at start; no poll is needed before asking about them.
    ASSERT_EQ(http.requests().size(), 2u);
    auto const* put = http.lastRequestTo("putCoins.php");
    ASSERT_NE(put, nullptr);
    EXPECT_EQ(put->field("coins"), "1700");
    // A missing field gives no value, which keeps it distinct from a field sent empty.
    EXPECT_EQ(put->field("absent"), std::nullopt);
    EXPECT_FALSE(put->isGet());
    EXPECT_TRUE(http.lastRequestTo("getDatetime.php")->isGet());
    EXPECT_EQ(http.countTo("getCoins.php"), 0u);
    // Null when nothing was sent to that ending, so a caller has to check before using the
    // pointer.
    EXPECT_EQ(http.lastRequestTo("getCoins.php"), nullptr);
}

} // namespace
