// A routine that waits for an HTTP request resumes with its response in the "finished requests" step
// of a frame (before update), or at once when the driver pumps requests without letting time pass.

#include "TestRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {
namespace {

// Built in a plain function, not as a braced temporary inside the co_await (see Routine.h).
platform::HttpRequest getRequest(std::string url)
{
    platform::HttpRequest ask;
    ask.method = platform::HttpRequest::Method::Get;
    ask.url = std::move(url);
    return ask;
}

class Fetcher final : public Component {
    PILLOWICK_COMPONENT(Fetcher)
public:
    std::vector<std::string> trail;
    void update() override { trail.push_back(std::to_string(runtime().clock().frameCount) + " update"); }

    Routine Fetch(std::string url)
    {
        platform::HttpRequest ask;
        ask.url = std::move(url);
        ask.form = {{"device_id", "abc"}};
        auto answer = co_await request(ask);
        trail.push_back(std::to_string(runtime().clock().frameCount) + " " + std::to_string(answer.status) + " "
            + answer.body);
        auto second = co_await request(runtime(), getRequest("http://127.0.0.1/putCoins.php"));
        trail.push_back(std::to_string(runtime().clock().frameCount) + " " + (second.succeeded() ? "ok" : second.transportError));
    }
};

TEST(HttpWait, TheRoutineResumesWithTheResponseBeforeUpdate)
{
    TestRuntime test;
    test.http.answer("getCoins.php", platform::FakeHttpClient::json(R"({"error":"false","coins":1200})"));
    test.http.answer("putCoins.php", platform::FakeHttpClient::transportFailure("connection refused"));
    auto& fetcher = test.root().createChild("Manager").add<Fetcher>();
    fetcher.startRoutine(fetcher.Fetch("http://127.0.0.1/getCoins.php"));

    ASSERT_EQ(test.http.requests().size(), 1u);
    EXPECT_EQ(test.http.requests()[0].field("device_id"), "abc");
    test.frames(2);

    EXPECT_EQ(fetcher.trail, (std::vector<std::string>{R"(1 200 {"error":"false","coins":1200})", "1 update",
                                 "2 connection refused", "2 update"}));
}

TEST(HttpWait, AHeldAnswerResumesOnlyOnceReleasedAndPumpingNeedsNoFrame)
{
    TestRuntime test;
    test.http.holdAnswers(true);
    test.http.answer("getCoins.php", platform::FakeHttpClient::text("first"));
    auto& fetcher = test.root().createChild("Manager").add<Fetcher>();
    fetcher.setEnabled(false); // no update lines
    fetcher.startRoutine(fetcher.Fetch("http://127.0.0.1/getCoins.php"));

    test.frames(10);
    EXPECT_TRUE(fetcher.trail.empty());

    test.http.release(test.http.lastRequestTo("getCoins.php")->id, platform::FakeHttpClient::text("late", 503));
    test.runtime().pumpRequests();
    EXPECT_EQ(fetcher.trail, (std::vector<std::string>{"10 503 late"}));
    EXPECT_EQ(test.runtime().clock().frameCount, 10u);
    EXPECT_EQ(test.runtime().scheduler().requestsInFlight(), 1u); // the second request, still held
}

} // namespace
} // namespace engine::testing
