// The balance manager against the reference game server over loopback: registration, the first
// fetch, a claim and the knife-hit cost reach the server's account.

#include "SpineHarness.h"

#include "core/BalanceSyncLane.h"
#include "core/Pref.h"
#include "platform/CurlHttpClient.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using spine_test::Harness;

// The reference server on a free loopback port, with its own database, stopped with the test.
class ServerProcess {
public:
    explicit ServerProcess(const std::filesystem::path& database)
    {
        int out[2];
        if (::pipe(out) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            std::string db = database.string();
            ::execl(PILLOWICK_SERVER_BINARY, PILLOWICK_SERVER_BINARY, "serve", "--db", db.c_str(), "--host", "127.0.0.1",
                "--port", "0", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        std::string line;
        pollfd readable {out[0], POLLIN, 0};
        while (line.find('\n') == std::string::npos && ::poll(&readable, 1, 10000) > 0) {
            char buffer[256];
            ssize_t got = ::read(out[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            line.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(out[0]);
        constexpr std::string_view prefix = "listening on ";
        if (auto at = line.find(prefix); at != std::string::npos)
            url_ = line.substr(at + prefix.size(), line.find('\n', at) - at - prefix.size());
    }
    ~ServerProcess()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    [[nodiscard]] const std::string& url() const { return url_; }

private:
    pid_t pid_ = -1;
    std::string url_;
};

struct RealServer : ::testing::Test {
    void SetUp() override
    {
        if (!std::filesystem::exists(PILLOWICK_SERVER_BINARY))
            GTEST_SKIP() << "the reference server is not built: " << PILLOWICK_SERVER_BINARY;
        folder = std::filesystem::temp_directory_path() / ("pillowick-spine-server-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        server = std::make_unique<ServerProcess>(folder / "accounts.db");
        ASSERT_FALSE(server->url().empty()) << "the server did not say where it listens";
    }
    void TearDown() override
    {
        // The client first: the server would wait for its idle keep-alive connections.
        client.reset();
        server.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::unique_ptr<Harness> game(const std::string& deviceId)
    {
        auto harness = std::make_unique<Harness>(deviceId, client.get());
        harness->settings.serverAddress = server->url();
        return harness;
    }
    static bool quiet(Harness& h)
    {
        return h.runtime().http().inFlight() == 0 && !core::BalanceSyncLane::of(h.runtime()).busy();
    }

    std::filesystem::path folder;
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<platform::CurlHttpClient> client = std::make_unique<platform::CurlHttpClient>(
        platform::CurlHttpClient::Options {std::chrono::milliseconds(3000), std::chrono::milliseconds(5000)});
};

TEST_F(RealServer, FreshInstallRegistersThenAClaimReachesTheAccount)
{
    auto first = game("device-0123456789");
    first->load("Wheel");
    EXPECT_EQ(first->text("Overlay/Top/Gold"), "500");
    ASSERT_TRUE(first->framesUntil([&] { return first->prefs.getInt(core::Pref::PREF_WHICH_LOGIN.key, 0) == 33 && quiet(*first); }));
    EXPECT_TRUE(first->manager().isConnection);
    EXPECT_EQ(first->manager().totalGold, 500);
    EXPECT_FALSE(first->prefs.getString(core::Pref::PREF_USER_ID.key, "").empty());

    first->manager().claimRewardGeneral();
    ASSERT_TRUE(first->framesUntil([&] { return quiet(*first); }));
    EXPECT_EQ(first->manager().totalGold, 540);
    EXPECT_EQ(first->prefs.getInt("pending_gold", -1), 0);

    // Another launch of the same device sees the server's balance.
    auto second = game("device-0123456789");
    second->prefs.setInt(core::Pref::PREF_WHICH_LOGIN.key, 33);
    second->prefs.setString(core::Pref::PREF_DEVICE_PASSWORD.key, first->prefs.getString(core::Pref::PREF_DEVICE_PASSWORD.key, ""));
    second->load("Wheel");
    ASSERT_TRUE(second->framesUntil([&] { return quiet(*second); }));
    EXPECT_EQ(second->manager().totalGold, 540);
}

TEST_F(RealServer, KnifeHitCostReachesTheAccount)
{
    auto h = game("device-knife-000001");
    h->load("Knife");
    ASSERT_TRUE(h->framesUntil([&] { return h->prefs.getInt(core::Pref::PREF_WHICH_LOGIN.key, 0) == 33 && quiet(*h); }));
    spine_test::KnifeController::ins()->startEntry();
    ASSERT_TRUE(h->framesUntil([&] { return quiet(*h); }));
    h->manager().startSync(false, false, 0);
    ASSERT_TRUE(h->framesUntil([&] { return quiet(*h); }));
    EXPECT_EQ(h->manager().totalGold, 497);
}

TEST_F(RealServer, AWrongPasswordIsRefusedAndTheBalanceStaysLocal)
{
    auto owner = game("device-owner-000001");
    owner->load("Wheel");
    ASSERT_TRUE(owner->framesUntil([&] { return owner->prefs.getInt(core::Pref::PREF_WHICH_LOGIN.key, 0) == 33 && quiet(*owner); }));

    auto intruder = game("device-owner-000001");
    intruder->prefs.setInt(core::Pref::PREF_WHICH_LOGIN.key, 33);
    intruder->prefs.setString(core::Pref::PREF_DEVICE_PASSWORD.key, "WrongPassword123");
    intruder->prefs.setInt(core::Pref::PREF_COINS.key, 777);
    intruder->load("Wheel");
    ASSERT_TRUE(intruder->framesUntil([&] { return quiet(*intruder); }));
    EXPECT_FALSE(intruder->manager().isConnection);
    EXPECT_EQ(intruder->manager().totalGold, 777);
}

} // namespace
