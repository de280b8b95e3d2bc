/*
 * Answers the two review steps from settings instead of a real store. Each call fixes its outcome
 * at once and queues a completion, which deliverPending runs later.
 */
#include "platform/review/ReviewOutcomes.h"

namespace platform {

void ReviewOutcomes::requestReviewFlow(RequestDone done)
{
    ++requests_;
    bool succeeds = requestSucceeds;
    // A failing request gets 0 and leaves the counter alone, so successful ones are numbered 1, 2,
    // 3 without gaps.
    ReviewTicket ticket {succeeds ? nextTicket_++ : 0};
    completions_.push_back([done = std::move(done), succeeds, ticket] {
        if (done)
            done(succeeds ? kNoError : kReviewUnavailable, ticket);
    });
}

void ReviewOutcomes::launchReviewFlow(ReviewTicket ticket, LaunchDone done)
{
    ++launches_;
    launchedTicket_ = ticket.id;
    // A launch without a ticket from a request fails, as the store's would.
    bool succeeds = launchSucceeds && ticket.id != 0;
    completions_.push_back([done = std::move(done), succeeds] {
        if (done)
            done(succeeds ? kNoError : kReviewUnavailable);
    });
}

void ReviewOutcomes::deliverPending()
{
    std::vector<std::function<void()>> now;
    // Emptying the member first lets a completion queue a new step without disturbing this loop.
    now.swap(completions_);
    for (auto& completion : now)
        completion();
}

} // namespace platform
