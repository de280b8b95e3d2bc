#pragma once
// How the game reads a server answer. Every value is read as text (a JSON string gives its characters,
// a number its digits, a boolean "True" or "False", an absent key ""), and the verdict sits in "error":
// only the exact text "false" means accepted. Failures come in four kinds:
//   F1 Transport  - no HTTP answer (refused, unreachable, timed out, broken)
//   F2 Http       - an HTTP status of 400 or above
//   F3 Refusal    - "error" other than "false" (absent, "true", the JSON boolean false, ...);
//                   for the bare-text registration answer: a body other than "false"
//   F4 BadAnswer  - a body that is not a JSON object, or a value that does not convert; the caller
//                   finds the second case when it converts (integer()/decimal() give no value) and
//                   keeps what it already applied.
// When an answer is refused none of its other keys may be acted on; text() still reads them for logs.

#include "platform/HttpClient.h"
#include "platform/JsonAnswer.h"

#include <optional>
#include <string>
#include <string_view>

namespace core {

enum class FailureKind {
    None,      // accepted
    Transport, // F1
    Http,      // F2
    Refusal,   // F3
    BadAnswer, // F4
};

[[nodiscard]] std::string_view failureName(FailureKind kind); // "accepted", "F1 transport", ...

class ServerAnswer {
public:
    // The eight endpoints that answer with a JSON object carrying "error".
    [[nodiscard]] static ServerAnswer fromJson(const platform::HttpResponse& response);
    // createDevice.php: a bare text body, "false" meaning accepted.
    [[nodiscard]] static ServerAnswer fromBareVerdict(const platform::HttpResponse& response);
    // getDatetime.php: a bare text body that is the value itself (never refused; F1 and F2 only).
    [[nodiscard]] static ServerAnswer fromBareText(const platform::HttpResponse& response);

    [[nodiscard]] FailureKind failure() const { return failure_; }
    [[nodiscard]] bool accepted() const { return failure_ == FailureKind::None; }
    // F1 or F2: no usable answer arrived.
    [[nodiscard]] bool unreachable() const { return failure_ == FailureKind::Transport || failure_ == FailureKind::Http; }

    // A value as text; "" when absent or when the body is not a JSON object.
    [[nodiscard]] std::string text(std::string_view key) const;
    // Strict conversions; empty when the text is not that kind of value (F4 for the caller).
    [[nodiscard]] std::optional<int> integer(std::string_view key) const;
    [[nodiscard]] std::optional<float> decimal(std::string_view key) const;
    [[nodiscard]] const std::string& body() const { return body_; }
    [[nodiscard]] long status() const { return status_; }
    // A one-line description for the log: the failure kind and its detail (transport error, status,
    // the "error" text). Never includes request fields.
    [[nodiscard]] std::string describe() const;

private:
    bool readTransport(const platform::HttpResponse& response);
    void refuse(std::string detail);

    FailureKind failure_ = FailureKind::Transport;
    std::optional<platform::JsonAnswer> json_;
    std::string body_;
    std::string detail_;
    long status_ = 0;
};

} // namespace core
