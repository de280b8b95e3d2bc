/*
 * Runs the reference server for a test and puts a faulty network between the game and that server.
 * The server half sends admin commands and blocking posts, and the helpers for gifts and payouts
 * are built on these. The client half picks a fate in start(), and pump() later turns the
 * network's answers into what the game sees, which poll() hands over. The game knows a request by
 * one id and the network by another, and passing_ maps between them.
 */
#include "RealServer.h"

#include "platform/FakeHttpClient.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>
#include <unistd.h>

namespace spine_test {

namespace {

bool accepted(const platform::HttpResponse& response)
{
    return response.succeeded() && response.body.find(R"("error":"false")") != std::string::npos;
}

} // namespace

// A port of 0 means the server gave no address, and url_ then stays empty for the test to check.
ReferenceServer::ReferenceServer(const std::filesystem::path& database) : database_(database), process_(database)
{
    if (process_.port() != 0)
        url_ = "http://127.0.0.1:" + std::to_string(process_.port());
}

std::string ReferenceServer::admin(const std::vector<std::string>& arguments) const
{
    std::vector<std::string> full {"admin", "--db", database_.string()};
    full.insert(full.end(), arguments.begin(), arguments.end());
    pillowick::server::testing::CommandResult result = pillowick::server::testing::runServerCommand(full);
    // A failure and a success that prints nothing look the same to the caller.
    return result.exitCode == 0 ? result.out : std::string();
}

platform::HttpResponse ReferenceServer::post(const std::string& endpoint, const platform::FormFields& fields) const
{
    // A client of its own keeps this loop from polling away answers meant for the game.
    platform::CurlHttpClient client;
    platform::HttpRequest request;
    request.url = url_ + "/" + endpoint;
    request.form = fields;
    platform::RequestId id = client.start(request);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        for (auto& finished : client.poll()) {
            if (finished.id == id)
                return finished.response;
        }
        client.waitForActivity(50);
    }
    return platform::FakeHttpClient::transportFailure("the test's request timed out");
}

bool ReferenceServer::giveFriendGift(const std::string& userId)
{
    // The process id and the counter keep sender names distinct; the counter rises even when the
    // gift is refused.
    std::string sender = "gift-sender-" + std::to_string(::getpid()) + "-" + std::to_string(gifts_++);
    const std::string password = "GiftSenderPass01";
    if (post("createDevice.php", {{"device_id", sender}, {"device_password", password}}).body != "false")
        return false;
    return accepted(post("putGiftFriend.php", {{"device_id", sender}, {"device_password", password}, {"friend_id", userId}}));
}

int ReferenceServer::approvePendingPayouts()
{
    int deducted = 0;
    std::istringstream lines(admin({"payouts"}));
    for (std::string line; std::getline(lines, line);) {
        // With exceptions off, a line that is not JSON gives a discarded value, which the object
        // check skips.
        nlohmann::json payout = nlohmann::json::parse(line, nullptr, false);
        if (!payout.is_object() || payout["state"] != "pending")
            continue;
        // Only approvals that printed something count: of two payouts of 100 with one approval
        // failing, the sum is 100.
        if (!admin({"approve", std::to_string(payout["id"].get<long long>())}).empty())
            deducted += payout["coins"].get<int>();
    }
    return deducted;
}

// ---- MeddlingClient ----

platform::RequestId MeddlingClient::start(platform::HttpRequest request)
{
    Fate fate = decide ? decide(request) : Fate::Deliver;
    platform::RequestId gameId = nextId_++;
    switch (fate) {
    case Fate::Drop:
        ready_.push_back({gameId, platform::FakeHttpClient::transportFailure("connection refused")});
        break;
    case Fate::Late:
        late_.push_back(std::move(request));
        ready_.push_back({gameId, platform::FakeHttpClient::transportFailure("operation timed out")});
        break;
    case Fate::Deliver:
    case Fate::LoseAnswer:
    case Fate::Twice: {
        // Passes a copy, because the request is still needed for a second sending and for
        // comparing its endpoint in pump().
        platform::RequestId networkId = network_.start(request);
        passing_[networkId] = {gameId, fate, std::move(request)};
        break;
    }
    }
    return gameId;
}

std::vector<platform::FinishedRequest> MeddlingClient::poll()
{
    pump();
    return std::exchange(ready_, {});
}

void MeddlingClient::pump()
{
    for (platform::FinishedRequest& answer : network_.poll()) {
        // Answers to late requests end here, since no game id belongs to them.
        if (auto unread = std::find(unread_.begin(), unread_.end(), answer.id); unread != unread_.end()) {
            unread_.erase(unread);
            continue;
        }
        auto found = passing_.find(answer.id);
        if (found == passing_.end())
            continue;
        Passing passing = std::move(found->second);
        passing_.erase(found);
        // The first answer is discarded and the copy goes out as Deliver, so it is not doubled
        // again; the game id stays the same.
        if (passing.fate == Fate::Twice) {
            platform::RequestId again = network_.start(passing.request);
            passing_[again] = {passing.gameId, Fate::Deliver, std::move(passing.request)};
            continue;
        }
        if (passing.fate == Fate::LoseAnswer)
            answer.response = platform::FakeHttpClient::transportFailure("connection reset by peer");
        ready_.push_back({passing.gameId, std::move(answer.response)});
        // A request to the same endpoint answered: what was held back arrives now, after it.
        if (!late_.empty() && late_.front().url == passing.request.url)
            sendLate();
    }
}

void MeddlingClient::sendLate()
{
    // Empties the whole queue in order, although pump() compares only the front request's URL.
    // Recording the ids in unread_ makes settled() wait for these copies.
    while (!late_.empty()) {
        unread_.push_back(network_.start(std::move(late_.front())));
        late_.pop_front();
    }
}

void MeddlingClient::cancel(platform::RequestId id)
{
    // The game's answer may be waiting already or still be on its way, so both places are
    // searched. A late request stays in late_ and still reaches the server.
    std::erase_if(ready_, [id](const platform::FinishedRequest& answer) { return answer.id == id; });
    for (auto it = passing_.begin(); it != passing_.end(); ++it) {
        if (it->second.gameId == id) {
            network_.cancel(it->first);
            passing_.erase(it);
            return;
        }
    }
}

std::size_t MeddlingClient::inFlight() const { return passing_.size() + ready_.size(); }

} // namespace spine_test
