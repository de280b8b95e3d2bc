/*
 * Turns an HTTP response into an answer with one failure kind and a detail text. Each factory runs
 * readTransport() first, so a transport or status failure is settled before the body is judged;
 * after that the factories differ only in how they test the body. The value getters read the
 * parsed JSON alone, so an answer built from bare text gives them nothing.
 */
#include "core/ServerAnswer.h"

namespace core {

namespace {
constexpr std::string_view kAccepted = "false";
}

std::string_view failureName(FailureKind kind)
{
    switch (kind) {
    case FailureKind::None: return "accepted";
    case FailureKind::Transport: return "F1 transport failure";
    case FailureKind::Http: return "F2 HTTP failure";
    case FailureKind::Refusal: return "F3 refusal";
    case FailureKind::BadAnswer: return "F4 bad answer";
    }
    return "unknown";
}

// F1 and F2 are read the same way for every kind of answer. True when one of them applies.
bool ServerAnswer::readTransport(const platform::HttpResponse& response)
{
    body_ = response.body;
    status_ = response.status;
    if (response.isTransportFailure()) {
        failure_ = FailureKind::Transport;
        detail_ = response.transportError.empty() ? "no answer" : response.transportError;
        return true;
    }
    if (response.isHttpFailure()) {
        failure_ = FailureKind::Http;
        detail_ = "status " + std::to_string(response.status);
        return true;
    }
    // Replaces the Transport kind a new answer starts with; without this line a good response
    // would still count as unreachable.
    failure_ = FailureKind::None;
    return false;
}

void ServerAnswer::refuse(std::string detail)
{
    failure_ = FailureKind::Refusal;
    detail_ = std::move(detail);
}

ServerAnswer ServerAnswer::fromJson(const platform::HttpResponse& response)
{
    ServerAnswer answer;
    if (answer.readTransport(response))
        return answer;
    answer.json_ = platform::JsonAnswer::parse(response.body);
    // has() is asked before text() because an absent key also reads as "", which would otherwise
    // be logged as an empty verdict.
    if (!answer.json_) {
        answer.failure_ = FailureKind::BadAnswer;
        answer.detail_ = "the body is not a JSON object";
    } else if (!answer.json_->has("error")) {
        answer.refuse("the answer has no \"error\"");
    } else if (std::string verdict = answer.json_->text("error"); verdict != kAccepted) {
        answer.refuse("\"error\" is " + verdict);
    }
    return answer;
}

ServerAnswer ServerAnswer::fromBareVerdict(const platform::HttpResponse& response)
{
    ServerAnswer answer;
    // The comparison is exact: a body of "false" followed by a line break is refused.
    if (!answer.readTransport(response) && response.body != kAccepted)
        answer.refuse("the body is not \"false\"");
    return answer;
}

ServerAnswer ServerAnswer::fromBareText(const platform::HttpResponse& response)
{
    // The result can be dropped because readTransport() has already recorded the failure in the
    // answer; the caller takes the value from body().
    ServerAnswer answer;
    (void)answer.readTransport(response);
    return answer;
}

std::string ServerAnswer::text(std::string_view key) const { return json_ ? json_->text(key) : std::string(); }

std::optional<int> ServerAnswer::integer(std::string_view key) const { return platform::parseInt(text(key)); }

std::optional<float> ServerAnswer::decimal(std::string_view key) const { return platform::parseFloat(text(key)); }

std::string ServerAnswer::describe() const
{
    // Status 503 gives "F2 HTTP failure: status 503"; an accepted answer has no detail and gives
    // "accepted".
    std::string line(failureName(failure_));
    if (!detail_.empty())
        line += ": " + detail_;
    return line;
}

} // namespace core
