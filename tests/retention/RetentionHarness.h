#pragma once
// The game on the real scene data (the fortune wheel and the slot machine scenes, each with the shell
// overlay's DailyReward, NotificationManager and InGameReview) with the retention services faked: a
// notification service whose clock the test moves and a store review that answers when the test
// says. HTTP is scripted unless a real client is given. `serverAt` scripts the server's side of the
// hourly reward: its time and the reward date of the balance fetch.

#include "GameHarness.h"
#include "platform/notifications/FakeNotificationService.h"
#include "platform/review/FakeStoreReview.h"
#include "retention/DailyReward.h"
#include "retention/InGameReview.h"

#include <string>

namespace retention_test {

// The server's side for held requests, answered from its state at that moment as a real server
// would: the balance follows accepted writes, an accepted hourly claim moves the reward date to the
// server's time, an accepted review marks the account reviewed.
struct ModelServer {
    int balance = 1000;
    std::string time = "2024-03-01 12:00:00";
    std::string rewardDate = "2024-03-01 10:00:00";
    bool reviewed = false;
    bool refuseClaims = false;
    // Answers every held request.
    void serve(platform::FakeHttpClient& http);
};

class RetentionHarness : public games_test::GameHarness {
public:
    explicit RetentionHarness(platform::HttpClient* http = nullptr);
    ~RetentionHarness();

    // Every getCoins.php answer: `coins` and `rewardOld`; every getDatetime.php answer: `serverTime`.
    void serverAt(std::string serverTime, std::string rewardOld = "2023-12-12 12:12:12", int coins = 1000);
    // Balance writes and ad reports are accepted.
    void acceptWrites();

    [[nodiscard]] retention::DailyReward& hourly() const { return component<retention::DailyReward>(); }
    [[nodiscard]] engine::Button& claimControl() const;
    [[nodiscard]] float overlayFill() const;
    // The coins of every putCoins.php request so far.
    [[nodiscard]] std::vector<int> writtenBalances() const;
    // Loads the scene and runs past the first hourly check (1 s after the start).
    void openAndCheck(const std::string& scene = "TurnWheel");
    // Holds every request from now on; frames(count, server) answers them.
    void holdForModel() { http.holdAnswers(true); }
    // Frames with `server` answering the held requests before each one.
    void frames(int count, ModelServer& server);
    using GameHarness::frames;

    platform::FakeNotificationService notifications;
    platform::FakeStoreReview review;
};

} // namespace retention_test
