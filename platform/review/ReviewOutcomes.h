#pragma once
// How a stand-in store review ends each of its two steps, set by a test or the driver, and the
// completions it holds until they are delivered. Shared by the simulated store flow and the fake.

#include "platform/review/StoreReview.h"

#include <functional>
#include <vector>

namespace platform {

class ReviewOutcomes : public StoreReview {
public:
    bool requestSucceeds = true;
    bool launchSucceeds = true;

    void requestReviewFlow(RequestDone done) override;
    void launchReviewFlow(ReviewTicket ticket, LaunchDone done) override;

    [[nodiscard]] int requests() const { return requests_; }
    [[nodiscard]] int launches() const { return launches_; }
    // The ticket of the last launch (0 when it was given none).
    [[nodiscard]] std::uint64_t launchedTicket() const { return launchedTicket_; }
    [[nodiscard]] bool pending() const { return !completions_.empty(); }

    // Delivers the completions held so far, in call order; ones a completion causes wait for the next.
    void deliverPending();

private:
    std::vector<std::function<void()>> completions_;
    int requests_ = 0;
    int launches_ = 0;
    std::uint64_t nextTicket_ = 1;
    std::uint64_t launchedTicket_ = 0;
};

} // namespace platform
