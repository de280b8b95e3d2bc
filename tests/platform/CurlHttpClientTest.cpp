/*
 * Sends real requests over loopback sockets and compares what the server received with what the
 * client reports back. A test starts a request, then alternates poll and waitForActivity, mostly
 * through pumpUntil or pumpOne, until the result comes out; the id from start ties a result to its
 * request. Tests on the fixture get a fresh server and client each, and can hold an answer behind
 * a named gate to choose when a request finishes. The failure tests build their own client, since
 * they need other limits or a peer that gives no answer.
 */
#include "platform/CurlHttpClient.h"

#include "LoopbackServer.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using platform::CurlHttpClient;
using platform::FinishedRequest;
using platform::HttpRequest;
using platformtest::LoopbackServer;

// Field values are passed as raw text; encoding them is the client's work, which the form test
// checks on the wire.
HttpRequest post(std::string url, platform::FormFields form = {})
{
    return HttpRequest { HttpRequest::Method::PostForm, std::move(url), std::move(form) };
}

HttpRequest get(std::string url) { return HttpRequest { HttpRequest::Method::Get, std::move(url), {} }; }

// Pumps the client as the main loop would until `count` requests finished or the deadline passed.
std::vector<FinishedRequest> pumpUntil(platform::HttpClient& client, std::size_t count, std::chrono::seconds deadline = 10s)
{
    std::vector<FinishedRequest> finished;
    auto const giveUp = std::chrono::steady_clock::now() + deadline;
    // The result can hold fewer than `count` requests when the deadline passes, and more when one
    // poll hands over several, so callers check the size.
    while (finished.size() < count && std::chrono::steady_clock::now() < giveUp) {
        for (auto& request : client.poll())
            finished.push_back(std::move(request));
        // Waits only while results are still due, so the last one is returned without up to 20 ms
        // of extra delay.
        if (finished.size() < count)
            client.waitForActivity(20);
    }
    return finished;
}

// A timeout is recorded as a non-fatal failure and yields a default FinishedRequest, so the
// caller's later checks still run without reading an empty vector. Only the first result is
// returned; use it where a single request can finish.
FinishedRequest pumpOne(platform::HttpClient& client)
{
    auto finished = pumpUntil(client, 1);
    EXPECT_EQ(finished.size(), 1u) << "request did not finish in time";
    return finished.empty() ? FinishedRequest {} : std::move(finished.front());
}

class CurlHttpClientTest : public ::testing::Test {
protected:
    // Pumps the client until the server has received `count` requests, reporting none finished.
    void pumpUntilServerReceived(std::size_t count)
    {
        auto const giveUp = std::chrono::steady_clock::now() + 10s;
        while (server.received().size() < count && std::chrono::steady_clock::now() < giveUp) {
            for (auto const& finished : client.poll())
                ADD_FAILURE() << "request " << finished.id << " finished early: " << finished.response.status << " "
                              << finished.response.transportError << finished.response.body;
            client.waitForActivity(20);
        }
        // A fatal assertion leaves only this helper, not the test that called it, so the test
        // carries on after a failure here.
        ASSERT_EQ(server.received().size(), count);
    }

    // Declared before the client so that it is destroyed after it: the client goes away while the
    // server still exists.
    LoopbackServer server;
    // Both time limits are shorter than the 10 s of pumpUntil, so a stuck request ends with its
    // own transport error before the pump gives up. The 4 MiB limit lets the 1 MiB answer through
    // and stops the 5 MiB ones.
    CurlHttpClient client { CurlHttpClient::Options { 2000ms, 5000ms, 4 * 1024 * 1024 } };
};

TEST_F(CurlHttpClientTest, FormValuesArriveEncodedInOrderAndIntact)
{
    server.serve("/form", [](auto const&, httplib::Response& response) { response.set_content(R"({"error":"false"})", "application/json"); });
    // Holds the characters that form encoding gives a meaning, then two non-ASCII letters as UTF-8
    // bytes. A bare & would end the field and a bare + would be decoded as a space. On the wire &
    // becomes %26, + becomes %2B, the space %20, and the bytes C3 A9 become %C3%A9.
    std::string const tricky = "a&b=c+d e%f/\xC3\xA9\xE2\x82\xAC";
    auto const id = client.start(post(server.url("/form"), { { "device_id", "dev1" }, { "paypal_email", tricky }, { "cash", "5" } }));
    auto const finished = pumpOne(client);

    EXPECT_EQ(finished.id, id);
    EXPECT_TRUE(finished.response.succeeded()) << finished.response.transportError;
    EXPECT_EQ(finished.response.status, 200);
    EXPECT_EQ(finished.response.body, R"({"error":"false"})");
    auto const received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(received[0].body, "device_id=dev1&paypal_email=a%26b%3Dc%2Bd%20e%25f%2F%C3%A9%E2%82%AC&cash=5");
    auto const email = received[0].params.find("paypal_email");
    ASSERT_NE(email, received[0].params.end());
    EXPECT_EQ(email->second, tricky);
}

TEST_F(CurlHttpClientTest, EmptyFormIsStillAPostAndGetIsPlain)
{
    // Answers with the method the server saw, so the body shows whether a post without fields was
    // still sent as a POST.
    server.serve("/any", [](httplib::Request const& request, httplib::Response& response) { response.set_content(request.method, "text/plain"); });
    client.start(post(server.url("/any")));
    EXPECT_EQ(pumpOne(client).response.body, "POST");
    client.start(get(server.url("/any")));
    EXPECT_EQ(pumpOne(client).response.body, "GET");

    auto const received = server.received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].body, "");
    EXPECT_EQ(received[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(received[1].method, "GET");
}

TEST_F(CurlHttpClientTest, ServerErrorIsAnHttpFailureWithItsBody)
{
    server.serve("/broken", [](auto const&, httplib::Response& response) {
        response.status = 500;
        response.set_content("<html>Internal Server Error</html>", "text/html");
    });
    client.start(post(server.url("/broken"), { { "device_id", "x" } }));
    auto const response = pumpOne(client).response;
    // An error status still counts as an answer, so status and body are kept; a transport failure,
    // as in the refused connection test, has status 0 and an error text.
    EXPECT_TRUE(response.isHttpFailure());
    EXPECT_FALSE(response.succeeded());
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.body, "<html>Internal Server Error</html>");
}

TEST_F(CurlHttpClientTest, LocalhostByNameIsAllowedOverPlainHttp)
{
    server.serve("/ping", [](auto const&, httplib::Response& response) { response.status = 204; });
    std::string url = server.url("/ping");
    // Replaces just the nine characters of the address, keeping the port and path, so the same
    // server is reached by name.
    url.replace(url.find("127.0.0.1"), 9, "localhost");
    client.start(get(url));
    auto const response = pumpOne(client).response;
    EXPECT_TRUE(response.succeeded()) << response.transportError;
    EXPECT_EQ(response.status, 204);
}

TEST_F(CurlHttpClientTest, LargeAnswerArrivesWholeAndOversizedOneIsCutOff)
{
    std::string const mebibyte(1024 * 1024, 'x');
    std::string withPattern = mebibyte;
    // Marks every 997th byte with a letter that depends on its position: a at 0, j at 997, s at
    // 1994. A lost, repeated or shifted piece would then show, which a run of equal bytes would
    // hide.
    for (std::size_t i = 0; i < withPattern.size(); i += 997)
        withPattern[i] = static_cast<char>('a' + i % 26);
    server.serve("/big", [&](auto const&, httplib::Response& response) { response.set_content(withPattern, "text/plain"); });
    server.serve("/huge", [](auto const&, httplib::Response& response) { response.set_content(std::string(5 * 1024 * 1024, 'y'), "text/plain"); });
    // A chunked answer announces no total length, so the limit has to be applied to the bytes as
    // they arrive. The provider is called with the offset reached so far and sends 80 chunks of 64
    // KiB, 5 MiB in all, before it ends.
    server.serve("/hugechunked", [](auto const&, httplib::Response& response) {
        response.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= 5u * 1024 * 1024) {
                sink.done();
                return true;
            }
            std::string const chunk(64 * 1024, 'z');
            return sink.write(chunk.data(), chunk.size());
        });
    });

    client.start(post(server.url("/big")));
    auto const big = pumpOne(client).response;
    EXPECT_TRUE(big.succeeded()) << big.transportError;
    // Compared inside EXPECT_TRUE so that a mismatch prints the size and not a megabyte of text.
    EXPECT_TRUE(big.body == withPattern) << "got " << big.body.size() << " bytes";

    for (char const* path : { "/huge", "/hugechunked" }) {
        client.start(get(server.url(path)));
        auto const huge = pumpOne(client).response;
        EXPECT_TRUE(huge.isTransportFailure()) << path;
        EXPECT_EQ(huge.transportError, "answer too large") << path;
        EXPECT_TRUE(huge.body.empty());
    }
}

TEST_F(CurlHttpClientTest, RequestsInFlightAreReportedInTheOrderTheyFinish)
{
    auto const first = client.start(get(server.url("/gate/first")));
    auto const second = client.start(post(server.url("/gate/second")));
    auto const third = client.start(post(server.url("/gate/third")));
    EXPECT_EQ(client.inFlight(), 3u);
    // All three must be at the server at once before any is answered.
    pumpUntilServerReceived(3);
    ASSERT_TRUE(server.waitForGatedRequests(3));

    std::vector<platform::RequestId> order;
    // Each gate is opened only after the previous answer has been reported, so the finishing order
    // is fixed by this list and differs from the starting order.
    for (char const* gate : { "second", "third", "first" }) {
        server.openGate(gate);
        auto const finished = pumpOne(client);
        EXPECT_EQ(finished.response.body, gate);
        order.push_back(finished.id);
    }
    EXPECT_EQ(order, (std::vector { second, third, first }));
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST_F(CurlHttpClientTest, CancelledRequestIsNeverReported)
{
    server.serve("/fast", [](auto const&, httplib::Response& response) { response.set_content("fast", "text/plain"); });
    auto const cancelled = client.start(get(server.url("/gate/slow")));
    // Makes sure the request has reached the server, so the cancel hits a transfer under way and
    // not one still waiting to be sent.
    pumpUntilServerReceived(1);
    client.cancel(cancelled);
    EXPECT_EQ(client.inFlight(), 0u);
    // Releases the held answer after the cancel, so a late reply has the chance to turn up while
    // the next request is pumped.
    server.openGate("slow");
    auto const kept = client.start(get(server.url("/fast")));
    auto const finished = pumpOne(client);
    EXPECT_EQ(finished.id, kept);
    EXPECT_TRUE(client.poll().empty());
}

TEST(CurlHttpClientFailures, RefusedConnectionIsATransportFailure)
{
    CurlHttpClient client;
    client.start(post("http://127.0.0.1:" + std::to_string(platformtest::closedPort()) + "/getCoins.php", { { "a", "b" } }));
    auto const response = pumpOne(client).response;
    EXPECT_TRUE(response.isTransportFailure());
    EXPECT_FALSE(response.transportError.empty());
    EXPECT_EQ(response.status, 0);
}

TEST(CurlHttpClientFailures, ServerThatNeverAnswersTimesOut)
{
    platformtest::SilentPort silent;
    CurlHttpClient client(CurlHttpClient::Options { 1000ms, 1000ms, 1024 });
    client.start(get("http://127.0.0.1:" + std::to_string(silent.port()) + "/getDatetime.php"));
    // The pump waits far longer than the client's 1 s limits, so it is the client that ends the
    // request.
    auto const finished = pumpUntil(client, 1, 15s);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_TRUE(finished[0].response.isTransportFailure());
    EXPECT_NE(finished[0].response.transportError.find("timed out"), std::string::npos) << finished[0].response.transportError;
}

TEST(CurlHttpClientFailures, RequestOwnTimeoutEndsItBeforeTheClientLimits)
{
    // The client would wait 10 s to connect and 30 s in all; the request asks for 300 ms and ends
    // as timed out long before those, while a request without a limit of its own keeps waiting.
    platformtest::SilentPort silent;
    CurlHttpClient client;
    platform::HttpRequest quick = get("http://127.0.0.1:" + std::to_string(silent.port()) + "/check");
    quick.timeout = 300ms;
    auto const quickId = client.start(quick);
    client.start(get("http://127.0.0.1:" + std::to_string(silent.port()) + "/getDatetime.php"));
    // Five seconds is more than the request's 300 ms but less than the client's own limits, so
    // only the request's timeout can produce a result here.
    auto const finished = pumpUntil(client, 1, 5s);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].id, quickId);
    EXPECT_TRUE(finished[0].response.isTransportFailure());
    EXPECT_EQ(client.inFlight(), 1u);
}

TEST(CurlHttpClientFailures, PlainHttpToAnotherHostIsRefusedAtTheNextPoll)
{
    CurlHttpClient client;
    auto const refused = client.start(post("http://game.example.com/getCoins.php", { { "device_password", "secret" } }));
    auto const badScheme = client.start(get("file:///etc/passwd"));
    // A refusal is not shown by the return value: start gives out a distinct, non-zero id, and the
    // request counts as in flight until poll reports it.
    EXPECT_NE(refused, 0u);
    EXPECT_NE(refused, badScheme);
    EXPECT_EQ(client.inFlight(), 2u);
    // Both finish at the very first poll: nothing was sent or even looked up.
    auto const finished = client.poll();
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_EQ(finished[0].id, refused);
    EXPECT_TRUE(finished[0].response.isTransportFailure());
    EXPECT_NE(finished[0].response.transportError.find("https"), std::string::npos);
    EXPECT_EQ(finished[1].id, badScheme);
    EXPECT_TRUE(finished[1].response.isTransportFailure());
    EXPECT_EQ(client.inFlight(), 0u);
    EXPECT_TRUE(client.poll().empty());
}

TEST(CurlHttpClientFailures, PollAndWaitReturnAtOnceWhenIdle)
{
    CurlHttpClient client;
    EXPECT_TRUE(client.poll().empty());
    client.waitForActivity(60'000); // nothing in flight: must not wait a minute (the test would time out)
    EXPECT_EQ(client.inFlight(), 0u);
}

} // namespace
