#pragma once
// The desktop HttpClient on libcurl's multi interface. The main loop pumps it with poll(); no call
// blocks except waitForActivity(), and that one never longer than asked. Certificates are verified,
// only http and https are spoken, redirects are not followed, and an answer larger than the body cap
// is cut off as a transport failure, so a broken server cannot exhaust memory.

#include "platform/HttpClient.h"

#include <chrono>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

class CurlHttpClient final : public HttpClient {
public:
    struct Options {
        std::chrono::milliseconds connectTimeout { 10'000 };
        std::chrono::milliseconds overallTimeout { 30'000 };
        std::size_t maxBodyBytes = 4 * 1024 * 1024;
    };

    CurlHttpClient();
    explicit CurlHttpClient(Options options);
    ~CurlHttpClient() override;
    CurlHttpClient(CurlHttpClient const&) = delete;
    CurlHttpClient& operator=(CurlHttpClient const&) = delete;

    RequestId start(HttpRequest request) override;
    [[nodiscard]] std::vector<FinishedRequest> poll() override;
    void waitForActivity(int timeoutMs) override;
    void cancel(RequestId id) override;
    [[nodiscard]] std::size_t inFlight() const override;

private:
    struct Transfer;
    struct MultiDeleter {
        void operator()(void* multi) const;
    };

    [[nodiscard]] std::unique_ptr<Transfer> makeTransfer(RequestId id, HttpRequest const& request);

    Options options_;
    std::unique_ptr<void, MultiDeleter> multi_; // CURLM*, kept opaque so callers need no curl headers
    std::unordered_map<RequestId, std::unique_ptr<Transfer>> transfers_;
    std::vector<FinishedRequest> refused_; // reported at the next poll()
    RequestId nextId_ = 1;
};

} // namespace platform
