#pragma once
// A StoreReview for tests: either step fails when the test says so, and nothing completes until the
// test calls finish(), so it decides when the store answers. Counts the calls and keeps the ticket
// the launch was given.

#include "platform/review/ReviewOutcomes.h"

namespace platform {

class FakeStoreReview final : public ReviewOutcomes {
public:
    void finish() { deliverPending(); }
};

} // namespace platform
