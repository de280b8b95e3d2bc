// Random sequences of claims, scene changes and restarts against a server that keeps no revisions and
// fails at random (fixed seeds): whatever went wrong on the way, once the network is good again the
// server holds exactly the start balance plus every coin claimed, less what a refusal dropped (a
// refusal is final), and the device shows that balance.

#include "SpineHarness.h"

#include "core/Pref.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

using platform::FakeHttpClient;
using spine_test::Harness;

// A server that answers each held request from its balance at that moment, or fails it at random:
// fetches fail in the four ways, writes lose their answer after landing or before, are refused, or
// come back as an error page after landing.
struct FaultyServer {
    int balance = 1000;
    bool faults = true;
    std::mt19937 random;

    explicit FaultyServer(unsigned seed) : random(seed) { }

    int roll() { return std::uniform_int_distribution<int>(0, 99)(random); }

    platform::HttpResponse fetch()
    {
        int r = faults ? roll() : 99;
        if (r < 8)
            return FakeHttpClient::transportFailure("connection refused");
        if (r < 12)
            return FakeHttpClient::json(R"({"error":"false","coins":1})", 503);
        if (r < 16)
            return FakeHttpClient::json(R"({"error":"true"})");
        if (r < 20)
            return FakeHttpClient::text("<html>bad gateway</html>");
        return spine_test::coinsAnswer(balance);
    }

    platform::HttpResponse write(int coins)
    {
        int r = faults ? roll() : 99;
        if (r < 10) {
            balance = coins;
            return FakeHttpClient::transportFailure("connection reset after the write");
        }
        if (r < 18)
            return FakeHttpClient::transportFailure("connection reset before the write");
        if (r < 24)
            return FakeHttpClient::json(R"({"error":"true"})");
        if (r < 28) {
            balance = coins;
            return FakeHttpClient::text("<html>proxy error</html>");
        }
        if (r < 32)
            return FakeHttpClient::json(R"({"error":"false"})", 500);
        balance = coins;
        return spine_test::accepted();
    }

    // Answers every held request, in a random order.
    void serve(FakeHttpClient& http)
    {
        std::vector<platform::RequestId> held = http.heldIds();
        std::shuffle(held.begin(), held.end(), random);
        for (platform::RequestId id : held) {
            const FakeHttpClient::Recorded* request = spine_test::recordedRequest(http, id);
            if (!request)
                continue;
            const std::string& url = request->request.url;
            if (url.ends_with("getCoins.php"))
                http.release(id, fetch());
            else if (url.ends_with("putCoins.php"))
                http.release(id, write(std::stoi(request->field("coins").value_or("0"))));
            else
                http.release(id, spine_test::accepted());
        }
    }
};

// The coins the game's log says a refused write dropped.
int droppedCoins(const Harness& h)
{
    int dropped = 0;
    for (const auto& line : h.log.lines()) {
        auto at = line.text.find(" coins it carried are dropped");
        if (at == std::string::npos)
            continue;
        auto start = line.text.rfind(' ', at - 1);
        dropped += std::stoi(line.text.substr(start + 1, at - start - 1));
    }
    return dropped;
}

// A fresh run of the app on the settings the previous run saved.
std::unique_ptr<Harness> restart(const Harness* previous)
{
    auto next = std::make_unique<Harness>();
    if (previous) {
        spine_test::copySettings(previous->prefs.all(), next->prefs);
    } else {
        next->registerDevice();
        next->prefs.setInt(core::Pref::PREF_COINS.key, 1000);
    }
    next->http.holdAnswers(true);
    return next;
}

class BalanceChaos : public ::testing::TestWithParam<unsigned> { };

TEST_P(BalanceChaos, ServerEndsWithStartPlusEveryClaimExactly)
{
    FaultyServer server(GetParam());
    std::unique_ptr<Harness> h = restart(nullptr);
    h->load("Wheel");
    int claimed = 0;
    int droppedByEarlierRuns = 0;
    std::uniform_int_distribution<int> pick(0, 99);
    for (int step = 0; step < 150; ++step) {
        int r = pick(server.random);
        if (r < 25) {
            h->manager().claimRewardGeneral();
            claimed += h->manager().claimedGold;
        } else if (r < 35) {
            h->manager().claimRewardDoubleGeneral();
            claimed += h->manager().claimedGold;
        } else if (r < 43) {
            h->load(pick(server.random) < 50 ? "Wheel" : "Slots");
        } else if (r < 46) {
            droppedByEarlierRuns += droppedCoins(*h);
            h = restart(h.get());
            h->load("Slots");
        } else if (r < 60) {
            h->frames(1); // nothing answered this frame
        } else {
            server.serve(h->http);
            h->frames(1);
        }
        // On the device, a claim never disappears from the balance, not even for a moment, unless
        // the server refused it; the dropped coins leave the label at the next fetch.
        int dropped = droppedByEarlierRuns + droppedCoins(*h);
        ASSERT_LE(h->manager().totalGold, 1000 + claimed) << "after step " << step;
        ASSERT_GE(h->manager().totalGold, 1000 + claimed - dropped) << "after step " << step;
    }

    server.faults = false;
    h->load("Wheel"); // the next scene's sync delivers whatever is still pending
    for (int i = 0; i < 60; ++i) {
        server.serve(h->http);
        h->frames(1);
    }
    EXPECT_GT(claimed, 0);
    EXPECT_EQ(server.balance, 1000 + claimed - droppedByEarlierRuns - droppedCoins(*h));
    EXPECT_EQ(h->prefs.getInt("pending_gold", -1), 0);
    EXPECT_EQ(h->manager().totalGold, server.balance);
    EXPECT_EQ(h->text("Overlay/Top/Gold"), std::to_string(server.balance));
    EXPECT_EQ(h->prefs.getInt(core::Pref::PREF_COINS.key, 0), server.balance);
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, BalanceChaos, ::testing::Range(1u, 21u));

} // namespace
