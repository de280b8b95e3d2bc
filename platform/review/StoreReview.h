#pragma once
// The app store's in-app review as the game sees it: two asynchronous steps. The request step yields
// a review ticket (or an error code); the launch step takes the ticket, lets the store show its own
// rating sheet (the store decides whether it really shows it, and the game cannot tell) and ends with
// an error code. Completions arrive on the game's main loop, never from inside the call.

#include <cstdint>
#include <functional>

namespace platform {

// kNoError is the only success; every other code is the store's own failure.
using ReviewErrorCode = std::int32_t;
inline constexpr ReviewErrorCode kNoError = 0;
inline constexpr ReviewErrorCode kReviewUnavailable = 1; // the store could not serve the step

struct ReviewTicket {
    std::uint64_t id = 0; // 0: no ticket
};

class StoreReview {
public:
    using RequestDone = std::function<void(ReviewErrorCode error, ReviewTicket ticket)>;
    using LaunchDone = std::function<void(ReviewErrorCode error)>;

    virtual ~StoreReview() = default;
    virtual void requestReviewFlow(RequestDone done) = 0;
    virtual void launchReviewFlow(ReviewTicket ticket, LaunchDone done) = 0;
};

} // namespace platform
