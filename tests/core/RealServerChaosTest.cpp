// The balance spine against the reference server with a bad network and a busy operator (fixed
// seeds): claims, doubled claims, scene changes, restarts and kills, while requests are lost, dropped,
// sent twice or arrive late, and a friend's gift or an approved payout lands between any two requests.
// Once the network is good again the server holds exactly
//     start + every claim paid + every gift - every payout approved,
// nothing is left pending, and the device shows the server's balance.

#include "RealServer.h"
#include "SpineHarness.h"

#include "core/BalanceSyncLane.h"
#include "core/Pref.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <unistd.h>

namespace {

using spine_test::Fate;
using spine_test::Harness;

constexpr const char* kDevice = "device-chaos-000001";
constexpr int kGiftCoins = 1000;

class RealServerChaos : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(PILLOWICK_SERVER_BINARY))
            GTEST_SKIP() << "the reference server is not built: " << PILLOWICK_SERVER_BINARY;
        folder = std::filesystem::temp_directory_path()
            / ("pillowick-chaos-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
        std::filesystem::create_directories(folder);
        server = std::make_unique<spine_test::ReferenceServer>(folder / "accounts.db");
        ASSERT_FALSE(server->url().empty()) << "the server did not say where it listens";
        ASSERT_FALSE(server->admin({"set", "exchange_new", "0.01"}).empty()); // a $1 payout is 100 coins
        random.seed(GetParam());
    }
    void TearDown() override
    {
        h.reset();
        meddler.reset();
        client.reset();
        server.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    int roll() { return std::uniform_int_distribution<int>(0, 99)(random); }

    // A run of the game on `settings` (none: a fresh install).
    void launch(const platform::CachedPrefs::Values* settings)
    {
        h.reset();
        h = std::make_unique<Harness>(kDevice, meddler.get());
        server->serve(h->settings);
        if (settings) {
            spine_test::copySettings(*settings, h->prefs);
            (void)h->prefs.save(); // what the run starts from is on disk
        }
        h->load(roll() < 50 ? "Wheel" : "Slots");
    }
    bool quiet() const
    {
        return h->runtime().http().inFlight() == 0 && !core::BalanceSyncLane::of(h->runtime()).busy() && meddler->settled();
    }

    // The operator and the other players, between two requests of the game.
    void busyOperator()
    {
        int r = roll();
        std::string userId = core::Pref::PREF_USER_ID.read(h->prefs);
        if (r < 6 && !userId.empty()) {
            if (server->giveFriendGift(userId))
                ++gifts;
        } else if (r < 10) {
            std::string password = core::Pref::PREF_DEVICE_PASSWORD.read(h->prefs);
            platform::HttpResponse asked = server->post("putRedeemRequest.php",
                {{"device_id", kDevice}, {"device_password", password}, {"paypal_email", "player@example.com"},
                    {"exchange_rate", "0.01"}, {"coins", "100"}, {"payment_method", "1"}, {"cash", "1"}});
            if (asked.body.find(R"("error":"false")") != std::string::npos)
                approved += server->approvePendingPayouts();
        }
    }
    // The network, for the balance requests.
    Fate network(const platform::HttpRequest& request)
    {
        bool balance = request.url.ends_with("getCoins.php") || request.url.ends_with("putCoins.php");
        if (!faults || !balance)
            return Fate::Deliver;
        busyOperator();
        int r = roll();
        if (r < 8)
            return Fate::LoseAnswer;
        if (r < 14)
            return Fate::Drop;
        if (r < 19)
            return Fate::Twice;
        if (r < 24 && request.url.ends_with("putCoins.php"))
            return Fate::Late;
        return Fate::Deliver;
    }

    std::filesystem::path folder;
    std::unique_ptr<spine_test::ReferenceServer> server;
    std::unique_ptr<platform::CurlHttpClient> client = std::make_unique<platform::CurlHttpClient>(
        platform::CurlHttpClient::Options {std::chrono::milliseconds(3000), std::chrono::milliseconds(5000)});
    std::unique_ptr<spine_test::MeddlingClient> meddler = std::make_unique<spine_test::MeddlingClient>(*client);
    std::unique_ptr<Harness> h;
    std::mt19937 random;
    bool faults = true;
    int gifts = 0;
    int approved = 0;
};

TEST_P(RealServerChaos, TheServerEndsWithStartPlusClaimsPlusGiftsLessPayoutsExactly)
{
    meddler->decide = [this](const platform::HttpRequest& request) { return network(request); };
    launch(nullptr);
    ASSERT_TRUE(h->framesUntil([&] { return core::Pref::PREF_WHICH_LOGIN.read(h->prefs) == 33 && quiet(); }));
    int claimed = 0;
    for (int step = 0; step < 120; ++step) {
        int r = roll();
        if (r < 22) {
            h->manager().claimRewardGeneral();
            claimed += h->manager().claimedGold;
        } else if (r < 30) {
            h->manager().claimRewardDoubleGeneral();
            claimed += h->manager().claimedGold;
        } else if (r < 37) {
            h->load(roll() < 50 ? "Wheel" : "Slots");
        } else if (r < 40) {
            platform::CachedPrefs::Values settings = h->prefs.all(); // a quit and a new launch
            launch(&settings);
        } else if (r < 43) {
            platform::CachedPrefs::Values saved = h->prefs.savedValues(); // killed: only what was saved
            launch(&saved);
        } else {
            int frames = 1 + roll() % 8;
            for (int frame = 0; frame < frames; ++frame) {
                h->runtime().http().waitForActivity(2);
                h->frames(1);
            }
        }
    }

    faults = false;
    meddler->sendLate();
    h->load("Wheel"); // the next scene's sync delivers whatever is still pending
    ASSERT_TRUE(h->framesUntil([&] {
        meddler->pump();
        return quiet();
    }));
    h->manager().startSync(false, false, 0);
    ASSERT_TRUE(h->framesUntil([&] { return quiet(); }));
    h->frames(40);

    nlohmann::json account = nlohmann::json::parse(server->admin({"account", kDevice}), nullptr, false);
    ASSERT_TRUE(account.is_object());
    EXPECT_GT(claimed, 0);
    EXPECT_EQ(account["coins"].get<int>(), 500 + claimed + kGiftCoins * gifts - approved)
        << claimed << " claimed, " << gifts << " gifts, " << approved << " approved";
    EXPECT_EQ(core::Pref::PENDING_GOLD.read(h->prefs), 0);
    EXPECT_EQ(h->manager().totalGold, account["coins"].get<int>());
    EXPECT_EQ(h->text("Overlay/Top/Gold"), std::to_string(account["coins"].get<int>()));
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, RealServerChaos, ::testing::Range(1u, 9u));

} // namespace
