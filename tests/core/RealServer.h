#pragma once
// The reference game server for the balance tests: the real binary on a free loopback port with its
// own database, its admin command line, blocking requests of other players (a friend's gift, a payout
// request), and a client in front of the game's real HTTP client that the test uses as a bad network
// and a busy operator: it runs an action before a request goes out, loses an answer after the server
// handled the request, answers a request as timed out while it reaches the server later, or sends a
// request twice.

#include "ServerProcess.h"
#include "core/BuildSettings.h"
#include "platform/CurlHttpClient.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace spine_test {

class ReferenceServer {
public:
    explicit ReferenceServer(const std::filesystem::path& database);
    // Empty when the server did not say where it listens.
    [[nodiscard]] const std::string& url() const { return url_; }
    // Points a game's server and its connectivity check at this server: nothing of the game's may go
    // to a name the machine has to look up, as a lookup can stall for seconds and hold up its frames.
    void serve(core::BuildSettings& settings) const
    {
        settings.serverAddress = url_;
        settings.connectivityUrl = url_ + "/ping";
    }

    // `pillowick-server admin --db DATABASE ARGS...`; its standard output, empty when it failed.
    std::string admin(const std::vector<std::string>& arguments) const;
    // A blocking form POST to an endpoint, for the other players of the test.
    platform::HttpResponse post(const std::string& endpoint, const platform::FormFields& fields) const;

    // A new player gives `userId` the friend gift (1000 coins); false when the server refused.
    bool giveFriendGift(const std::string& userId);
    // Approves every pending payout; the coins the approvals deducted.
    int approvePendingPayouts();

private:
    std::filesystem::path database_;
    pillowick::server::testing::ServerProcess process_;
    std::string url_;
    int gifts_ = 0;
};

// What happens to one request on its way.
enum class Fate {
    Deliver,     // to the server and back
    LoseAnswer,  // handled by the server; the game sees a broken connection
    Drop,        // never reaches the server; the game sees a refused connection
    Late,        // the game sees a time-out now; the server gets it after the next one to its endpoint
    Twice,       // the server gets it twice; the game sees the second answer
};

class MeddlingClient final : public platform::HttpClient {
public:
    explicit MeddlingClient(platform::HttpClient& network) : network_(network) { }

    // Called for every request before it goes out; returns its fate. Default: deliver.
    std::function<Fate(const platform::HttpRequest&)> decide;

    platform::RequestId start(platform::HttpRequest request) override;
    [[nodiscard]] std::vector<platform::FinishedRequest> poll() override;
    void waitForActivity(int timeoutMs) override { network_.waitForActivity(timeoutMs); }
    void cancel(platform::RequestId id) override;
    [[nodiscard]] std::size_t inFlight() const override;
    // Nothing of the game's is on its way any more, unread copies included; requests held back to
    // arrive late wait for the next answer (or sendLate()).
    [[nodiscard]] bool settled() const { return passing_.empty() && ready_.empty() && unread_.empty(); }
    // Moves the network along without the game: the copies nobody reads finish too (the game's loop
    // polls only while it waits for an answer of its own).
    void pump();
    // Sends the late requests now, their answers unread.
    void sendLate();

private:
    struct Passing {
        platform::RequestId gameId = 0;
        Fate fate = Fate::Deliver;
        platform::HttpRequest request;
    };
    platform::HttpClient& network_;
    std::map<platform::RequestId, Passing> passing_; // by the network's id
    std::vector<platform::FinishedRequest> ready_;   // answered without the network
    std::deque<platform::HttpRequest> late_;
    std::vector<platform::RequestId> unread_; // network ids whose answers nobody waits for
    platform::RequestId nextId_ = 1;
};

} // namespace spine_test
