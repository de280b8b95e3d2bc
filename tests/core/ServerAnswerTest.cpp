// How answers are read: the verdict in "error" and the four failure kinds.

#include "core/ServerAnswer.h"
#include "platform/FakeHttpClient.h"

#include <gtest/gtest.h>

namespace {

using core::FailureKind;
using platform::FakeHttpClient;

// The order of the tests matters: transport first, then the HTTP status, then whether the body is
// a JSON object, and the verdict last. That is why a 500 whose body says "false" is an HTTP
// failure and not an accepted answer.
TEST(ServerAnswer, VerdictAndFailureKindsOfJsonAnswers)
{
    struct Case {
        const char* what;
        platform::HttpResponse response;
        FailureKind expected;
    };
    // Acceptance needs the exact lower-case string "false" under "error". The boolean false, null,
    // "False" and a missing key are refusals, so an answer in an unexpected form is not taken for
    // a success.
    const Case cases[] = {
        {"string false accepts", FakeHttpClient::json(R"({"error":"false","coins":1200})"), FailureKind::None},
        {"boolean false refuses", FakeHttpClient::json(R"({"error":false,"coins":1200})"), FailureKind::Refusal},
        {"no error key refuses", FakeHttpClient::json(R"({"coins":1200})"), FailureKind::Refusal},
        {"string true refuses", FakeHttpClient::json(R"({"error":"true"})"), FailureKind::Refusal},
        {"False with a capital refuses", FakeHttpClient::json(R"({"error":"False"})"), FailureKind::Refusal},
        {"null refuses", FakeHttpClient::json(R"({"error":null})"), FailureKind::Refusal},
        {"HTML page with 200 is a bad answer", FakeHttpClient::text("<html><body>Oops</body></html>"), FailureKind::BadAnswer},
        {"a JSON array is a bad answer", FakeHttpClient::json(R"([{"error":"false"}])"), FailureKind::BadAnswer},
        {"empty body is a bad answer", FakeHttpClient::text(""), FailureKind::BadAnswer},
        {"status 500 is an HTTP failure", FakeHttpClient::json(R"({"error":"false"})", 500), FailureKind::Http},
        {"status 404 is an HTTP failure", FakeHttpClient::text("Not Found", 404), FailureKind::Http},
        {"no connection is a transport failure", FakeHttpClient::transportFailure(), FailureKind::Transport},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::ServerAnswer answer = core::ServerAnswer::fromJson(c.response);
        EXPECT_EQ(answer.failure(), c.expected) << answer.describe();
        // accepted() must agree with the failure kind in each row: true for None and false for the
        // four others.
        EXPECT_EQ(answer.accepted(), c.expected == FailureKind::None);
    }
}

TEST(ServerAnswer, NumbersAndStringsReadAlike)
{
    auto asNumber = core::ServerAnswer::fromJson(FakeHttpClient::json(R"({"error":"false","coins":1200})"));
    auto asString = core::ServerAnswer::fromJson(FakeHttpClient::json(R"({"error":"false","coins":"1200"})"));
    EXPECT_EQ(asNumber.integer("coins"), 1200);
    EXPECT_EQ(asString.integer("coins"), 1200);
    // A missing text reads as an empty string, whereas a missing number gives no value at all, as
    // the next test shows.
    EXPECT_EQ(asNumber.text("absent"), "");
}

// The whole value must convert: "12abc" does not give 12, and 1.5 is not cut down to 1. The result
// is then empty, so a caller can tell a bad value from a real 0.
TEST(ServerAnswer, ValuesThatDoNotConvertGiveNothing)
{
    auto answer = core::ServerAnswer::fromJson(
        FakeHttpClient::json(R"({"error":"false","coins":"12abc","redeem":1.5,"rate":"0.00002","bad":"x"})"));
    EXPECT_FALSE(answer.integer("coins"));
    EXPECT_FALSE(answer.integer("redeem"));
    EXPECT_FALSE(answer.integer("absent"));
    EXPECT_FLOAT_EQ(*answer.decimal("rate"), 0.00002f);
    EXPECT_FALSE(answer.decimal("bad"));
}

// Here the whole body is the verdict. The JSON form that fromJson() accepts is a refusal in this
// reading, so the two readers cannot be swapped. The status still comes first: "false" with 503 is
// an HTTP failure.
TEST(ServerAnswer, RegistrationAnswersInBareText)
{
    EXPECT_TRUE(core::ServerAnswer::fromBareVerdict(FakeHttpClient::text("false")).accepted());
    EXPECT_EQ(core::ServerAnswer::fromBareVerdict(FakeHttpClient::text("true")).failure(), FailureKind::Refusal);
    EXPECT_EQ(core::ServerAnswer::fromBareVerdict(FakeHttpClient::text(R"({"error":"false"})")).failure(), FailureKind::Refusal);
    EXPECT_EQ(core::ServerAnswer::fromBareVerdict(FakeHttpClient::text("false", 503)).failure(), FailureKind::Http);
}

TEST(ServerAnswer, DescriptionNamesTheKindAndNeverTheRequest)
{
    auto answer = core::ServerAnswer::fromJson(FakeHttpClient::transportFailure("connection refused"));
    // The text starts with a short code for the kind, F1 for transport and F3 for a refusal,
    // followed by the cause.
    EXPECT_EQ(answer.describe(), "F1 transport failure: connection refused");
    EXPECT_EQ(core::ServerAnswer::fromJson(FakeHttpClient::json(R"({"error":"banned"})")).describe(),
        "F3 refusal: \"error\" is banned");
}

} // namespace
