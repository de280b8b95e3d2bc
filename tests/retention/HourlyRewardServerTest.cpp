// The hourly reward end to end: the real overlay over real HTTP against the reference server running
// in the test, whose clock the test moves. A claim is accepted and paid, a second one within the hour
// is refused by the server and pays nothing, and once the server's clock has passed the hour the next
// check turns the control on again and that claim is paid.

#include "InProcessServer.h"
#include "RetentionHarness.h"

#include "core/BalanceSyncLane.h"
#include "core/Pref.h"
#include "engine/ui/Button.h"
#include "platform/CurlHttpClient.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using retention_test::RetentionHarness;

struct HourlyAgainstServer : ::testing::Test {
    void SetUp() override
    {
        h = std::make_unique<RetentionHarness>(client.get());
        h->settings.serverAddress = "http://127.0.0.1:" + std::to_string(server.port());
        h->settings.connectivityUrl = h->settings.serverAddress + "/ping";
    }
    void TearDown() override
    {
        h.reset();
        client.reset(); // before the server, which would wait for its idle keep-alive connections
    }
    // Frames until no request is in flight and no balance sync waits (real seconds at most).
    bool settle(double realSeconds = 10)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (std::chrono::steady_clock::now() < deadline) {
            h->frames(1);
            if (h->runtime().http().inFlight() == 0 && !core::BalanceSyncLane::of(h->runtime()).busy())
                return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    // Runs game time in one-second steps, settling the network after each.
    void play(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            h->seconds(1.0f);
            ASSERT_TRUE(settle());
        }
    }
    // The server's balance, by a fresh fetch that replaces the local one.
    int serverBalance()
    {
        h->manager().startSync(false, false, 0);
        EXPECT_TRUE(settle());
        return h->manager().totalGold;
    }

    pillowick::server::testing::InProcessServer server;
    std::unique_ptr<platform::CurlHttpClient> client = std::make_unique<platform::CurlHttpClient>(
        platform::CurlHttpClient::Options {std::chrono::milliseconds(3000), std::chrono::milliseconds(5000)});
    std::unique_ptr<RetentionHarness> h;
};

TEST_F(HourlyAgainstServer, ClaimedOnceRefusedWithinTheHourAcceptedAfterIt)
{
    h->load("TurnWheel");
    ASSERT_TRUE(settle());
    play(2); // registration, the first balance fetch and the first hourly check
    ASSERT_EQ(core::Pref::PREF_WHICH_LOGIN.read(h->prefs), 33);
    ASSERT_EQ(h->manager().totalGold, 500);
    ASSERT_TRUE(h->claimControl().interactable) << "never claimed: the reward is ready";

    ASSERT_TRUE(h->runtime().input().tap(*h->find("Overlay/HourlyReward/Button")));
    play(1);
    EXPECT_EQ(h->manager().totalGold, 550);
    EXPECT_EQ(serverBalance(), 550);
    EXPECT_EQ(core::Pref::PREF_FREE_SPINS.read(h->prefs), 1);
    EXPECT_EQ(h->notifications.book().scheduled().size(), 1u);
    EXPECT_FALSE(h->claimControl().interactable);

    // Half an hour later on the server, a second claim (sent past the control) is refused.
    server.clock().advance(30min);
    h->hourly().rewardClicked();
    play(1);
    EXPECT_TRUE(h->log.contains("Hourly reward claim not accepted"));
    EXPECT_EQ(serverBalance(), 550) << "the server refused the claim within the hour";
    EXPECT_FALSE(h->claimControl().interactable);

    // Past the hour on the server: the next check (within 60 s of game time) turns the control on.
    server.clock().advance(31min);
    play(61);
    ASSERT_TRUE(h->claimControl().interactable);
    ASSERT_TRUE(h->runtime().input().tap(*h->find("Overlay/HourlyReward/Button")));
    play(1);
    EXPECT_EQ(serverBalance(), 600);
    EXPECT_EQ(core::Pref::PENDING_GOLD.read(h->prefs), 0);
}

} // namespace
