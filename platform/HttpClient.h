#pragma once
// The game's HTTP client: URL-encoded form POSTs and plain GETs, several in flight at once, pumped by
// the main loop. Nothing blocks: start() queues a request and poll() hands back the ones that finished.
// Every request has a connect timeout and an overall timeout, reported as a transport failure, so no
// caller waits for ever on a dead network. A request may ask for a shorter limit of its own (the
// connectivity check, which must notice a network that swallows packets within seconds).

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

using FormFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    enum class Method { Get, PostForm };
    Method method = Method::PostForm;
    std::string url;
    FormFields form; // sent URL-encoded, in this order; ignored for Get
    // Zero: the client's own limits. Otherwise the whole exchange, connecting included, ends as a
    // transport failure after this long (never later than the client's own limits).
    std::chrono::milliseconds timeout{0};
};

struct HttpResponse {
    // False when no HTTP answer arrived: refused, unreachable, timed out, broken, refused URL.
    bool transportOk = false;
    std::string transportError; // why, when !transportOk
    long status = 0;            // HTTP status when transportOk
    std::string body;

    [[nodiscard]] bool isTransportFailure() const { return !transportOk; }
    [[nodiscard]] bool isHttpFailure() const { return transportOk && status >= 400; }
    [[nodiscard]] bool succeeded() const { return transportOk && status < 400; }
};

using RequestId = std::uint64_t; // 0 is never a valid id

struct FinishedRequest {
    RequestId id = 0;
    HttpResponse response;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Queues the request and returns at once. A URL the client refuses (not https and not loopback)
    // still gets an id; it finishes at the next poll() as a transport failure.
    virtual RequestId start(HttpRequest request) = 0;
    // Moves the transfers along without waiting and returns those that finished since the last call,
    // in the order they finished.
    [[nodiscard]] virtual std::vector<FinishedRequest> poll() = 0;
    // Waits up to timeoutMs for network activity (used by the driver's `settle`); never longer.
    virtual void waitForActivity(int timeoutMs) = 0;
    // Forgets a request: its answer will not be reported.
    virtual void cancel(RequestId id) = 0;
    [[nodiscard]] virtual std::size_t inFlight() const = 0;
};

// URL-encodes one form value or name (RFC 3986 unreserved characters stay, everything else is %XX).
[[nodiscard]] std::string urlEncode(std::string_view text);
[[nodiscard]] std::string encodeForm(const FormFields& form);

} // namespace platform
