/*
 * Gives the retention tests a game with faked notification and store review services and two ways
 * to play the server. With serverAt() and acceptWrites(), requests get fixed answers however often
 * they are sent. With a ModelServer, requests are held and answered between frames from a balance,
 * a reward date and a review flag that change with what the game sends. Answers have to be in
 * place before a scene is loaded, since it fetches soon after its start.
 */
#include "RetentionHarness.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace retention_test {

void ModelServer::serve(platform::FakeHttpClient& http)
{
    using platform::FakeHttpClient;
    for (platform::RequestId id : http.heldIds()) {
        const FakeHttpClient::Recorded* request = nullptr;
        for (const auto& recorded : http.requests())
            request = recorded.id == id ? &recorded : request;
        if (!request)
            continue;
        const std::string& url = request->request.url;
        if (url.ends_with("getCoins.php")) {
            http.release(id, FakeHttpClient::json(R"({"error":"false","coins":)" + std::to_string(balance)
                + R"(,"redeem":0,"user_id":"U42","reffer_code":"0","is_ban":"0","reward_old":")" + rewardDate
                + R"(","review":")" + (reviewed ? "1" : "0") + R"("})"));
        } else if (url.ends_with("putCoins.php")) {
            // The game sends its whole balance, not a difference: a write of 1050 replaces 1000.
            balance = std::stoi(request->field("coins").value_or("0"));
            http.release(id, FakeHttpClient::json(R"({"error":"false"})"));
        } else if (url.ends_with("getDatetime.php")) {
            http.release(id, FakeHttpClient::text(time));
        } else if (url.ends_with("putOldReward.php")) {
            // A refusal leaves the reward date as it was, so later fetches still report the
            // previous claim.
            if (refuseClaims) {
                http.release(id, FakeHttpClient::json(R"({"error":"true","message":"too soon"})"));
                continue;
            }
            // The claim is stamped with the server's own time, and the next getCoins.php answer
            // reports that date.
            rewardDate = time;
            http.release(id, FakeHttpClient::json(R"({"error":"false","reward_old":")" + time + R"("})"));
        } else if (url.ends_with("putReview.php")) {
            reviewed = true;
            http.release(id, FakeHttpClient::json(R"({"error":"false"})"));
        } else {
            // Other requests are simply accepted, so none stays held and blocks the game.
            http.release(id, FakeHttpClient::json(R"({"error":"false"})"));
        }
    }
}

void RetentionHarness::frames(int count, ModelServer& server)
{
    for (int i = 0; i < count; ++i) {
        // Serving comes before the frame, so a request sent in one frame is answered at the start
        // of the next round, and one sent in the last frame stays held.
        server.serve(http);
        frames(1);
    }
}

RetentionHarness::RetentionHarness(platform::HttpClient* http) : GameHarness(7, http)
{
    runtime().provide<platform::NotificationService>(notifications);
    runtime().provide<platform::StoreReview>(review);
    log.setEchoToStderr(false);
}

// The body runs before this class's own members are destroyed, so the game stops while they still
// exist.
RetentionHarness::~RetentionHarness() { shutdown(); }

void RetentionHarness::serverAt(std::string serverTime, std::string rewardOld, int coins)
{
    http.answerAlways("getDatetime.php", platform::FakeHttpClient::text(serverTime));
    http.answerAlways("getCoins.php",
        platform::FakeHttpClient::json(R"({"error":"false","coins":)" + std::to_string(coins)
            + R"(,"redeem":0,"user_id":"U42","reffer_code":"0","is_ban":"0","reward_old":")" + rewardOld
            + R"(","review":"0"})"));
}

void RetentionHarness::acceptWrites()
{
    http.answerAlways("putCoins.php", platform::FakeHttpClient::json(R"({"error":"false"})"));
    http.answerAlways("putAdAdv.php", platform::FakeHttpClient::json(R"({"error":"false"})"));
}

engine::Button& RetentionHarness::claimControl() const { return *hourly().timerButton; }

float RetentionHarness::overlayFill() const { return hourly()._progress->fill; }

std::vector<int> RetentionHarness::writtenBalances() const
{
    // In sending order. A write without a coins field shows up as -1 instead of being dropped.
    std::vector<int> balances;
    for (const auto& write : http.requestsTo("putCoins.php"))
        balances.push_back(std::stoi(write.field("coins").value_or("-1")));
    return balances;
}

void RetentionHarness::openAndCheck(const std::string& scene)
{
    load(scene);
    // Just past the first check, which comes 1 s after the start, and far from the next one 60 s
    // later.
    seconds(1.1f);
}

} // namespace retention_test
