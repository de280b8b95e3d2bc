// A name lookup that stalls (a DNS server that does not answer) must not hold up the thread that runs
// the transfers: a request that times out or is cancelled during its lookup ends at once, the lookup
// left to finish on its own. The stall is this test program's own getaddrinfo for one reserved name,
// which waits until the test lets it go; every other name goes to the C library's.

#include "platform/CurlHttpClient.h"

#include <chrono>
#include <condition_variable>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <mutex>
#include <netdb.h>
#include <string_view>

namespace {

using namespace std::chrono_literals;

constexpr std::string_view kStallingHost = "lookup-stalls.invalid";

// The state of the stalled lookups, shared with the resolver threads.
struct StalledLookups {
    std::mutex mutex;
    std::condition_variable changed;
    int started = 0;
    int running = 0;
    int ended = 0;
    bool released = false;

    void stall()
    {
        std::unique_lock lock(mutex);
        ++started;
        ++running;
        changed.notify_all();
        changed.wait_for(lock, 30s, [this] { return released; });
        --running;
        ++ended;
        changed.notify_all();
    }
    int startedSoFar()
    {
        std::lock_guard lock(mutex);
        return started;
    }
    int endedSoFar()
    {
        std::lock_guard lock(mutex);
        return ended;
    }
    void reset()
    {
        std::lock_guard lock(mutex);
        started = ended = 0;
        released = false;
    }
    // Lets every stalled lookup go and waits until none is left.
    void release()
    {
        std::unique_lock lock(mutex);
        released = true;
        changed.notify_all();
        changed.wait_for(lock, 30s, [this] { return running == 0; });
    }
};

StalledLookups& stalled()
{
    static StalledLookups lookups;
    return lookups;
}

} // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** found)
{
    using Real = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    static Real const real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "getaddrinfo"));
    if (node != nullptr && std::string_view(node) == kStallingHost) {
        stalled().stall();
        return EAI_NONAME;
    }
    return real(node, service, hints, found);
}

namespace {

using platform::CurlHttpClient;
using platform::FinishedRequest;
using platform::HttpRequest;

HttpRequest toStallingHost(std::chrono::milliseconds timeout)
{
    HttpRequest request { HttpRequest::Method::Get, "https://" + std::string(kStallingHost) + "/getCoins.php", {} };
    request.timeout = timeout;
    return request;
}

class CurlLookupStall : public ::testing::Test {
protected:
    void SetUp() override { stalled().reset(); }
    void TearDown() override { stalled().release(); }
};

TEST_F(CurlLookupStall, ARequestTimingOutDuringItsLookupEndsBeforeTheLookupDoes)
{
    CurlHttpClient client;
    auto const id = client.start(toStallingHost(200ms));
    std::vector<FinishedRequest> finished;
    auto const giveUp = std::chrono::steady_clock::now() + 60s;
    while (finished.empty() && std::chrono::steady_clock::now() < giveUp) {
        client.waitForActivity(10);
        finished = client.poll();
    }
    EXPECT_EQ(stalled().startedSoFar(), 1);
    EXPECT_EQ(stalled().endedSoFar(), 0) << "the client waited for the stalled lookup";
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].id, id);
    EXPECT_TRUE(finished[0].response.isTransportFailure());
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST_F(CurlLookupStall, ARequestCancelledDuringItsLookupIsGoneAtOnce)
{
    CurlHttpClient client;
    auto const id = client.start(toStallingHost(0ms));
    {
        // The lookup has begun once its thread is in it.
        std::unique_lock lock(stalled().mutex);
        auto const giveUp = std::chrono::steady_clock::now() + 60s;
        while (stalled().running == 0 && std::chrono::steady_clock::now() < giveUp) {
            lock.unlock();
            client.waitForActivity(10);
            (void)client.poll();
            lock.lock();
        }
        ASSERT_GT(stalled().running, 0) << "the lookup never started";
    }
    client.cancel(id);
    EXPECT_EQ(client.inFlight(), 0u);
    EXPECT_EQ(stalled().endedSoFar(), 0) << "the cancel waited for the stalled lookup";
}

} // namespace
