#pragma once
// A headless game for the tests of the balance spine: a Runtime on scripted HTTP, in-memory settings
// and a scripted ad SDK, with scene files written to a fresh folder. Every scene includes the real
// shell overlay (its Manager, labels, panels, popup and the ad components) and one test controller
// that follows the turn contract:
//   "Wheel"   game id 1, pays `amount` (40) per claim, costs nothing
//   "Slots"   game id 2, pays 25
//   "Knife"   game id 4, costs 3 (which its row in core::kGames sends to the server), pays 40
//   "NoGame"  the overlay only (WHICH_GAME stays 1, no controller)
//   "WheelWithPlayers"  "Wheel" with the shell's music, sound and effects players

#include "core/BuildSettings.h"
#include "core/Manager.h"
#include "games/common/TurnController.h"
#include "platform/ads/FakeAdSdk.h"
#include "tests/support/HeadlessRuntime.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace spine_test {

// The test controller of game `GameId`, known by that game's controller class name.
template<int GameId>
class TestController final : public games::TurnController, public games::Registered<TestController<GameId>> {
public:
    static constexpr std::string_view kTypeName = GameId == 1 ? "ControllerTurnWheel"
        : GameId == 2                                         ? "ControllerSlotMachine"
        : GameId == 4                                         ? "ControllerKnifeHit"
                                                              : "ControllerLuckyCard";
    [[nodiscard]] std::string_view typeName() const override { return kTypeName; }

    std::int32_t amount = 40;
    std::int32_t cost = 0;
    int starts = 0;
    int claims = 0;

    void fields(engine::FieldVisitor& v) override
    {
        v.field("amount", amount);
        v.field("cost", cost);
        contractFields(v);
    }
    void operations(engine::Operations& ops) override { contractOperations(ops); }
    void awake() override
    {
        TestController::registerAs(*this);
        findSceneParts();
        tellManager(GameId);
    }
    void startEntry() override
    {
        ++starts;
        // The knife hit's row in the game table sends the cost on to the server.
        chargeManager({.coins = cost});
    }
    void claimEntry() override
    {
        ++claims;
        payIntoManager(amount * rewardMultiplier);
        rewardMultiplier = 1;
        manager->startCountUp();
    }
};

using WheelController = TestController<1>;
using SlotsController = TestController<2>;
using KnifeController = TestController<4>;

// {"error":"false","coins":C,...} with the other keys of a getCoins answer.
[[nodiscard]] platform::HttpResponse coinsAnswer(int coins, std::string extra = {});
[[nodiscard]] platform::HttpResponse accepted();
// The recorded request of a held request id, or null.
[[nodiscard]] const platform::FakeHttpClient::Recorded* recordedRequest(const platform::FakeHttpClient& http, platform::RequestId id);

// A game server model for held requests: each request is answered when the test serves it, from the
// balance at that moment, as a real server would. A write can be made to lose its answer, with or
// without having landed.
struct ModelServer {
    int balance = 1000;
    bool loseNextPutAnswer = false;
    bool lostPutLands = true;
    int balanceRequestsAtOnce = 0; // most getCoins/putCoins requests seen held together
    // Answers every held request.
    void serve(platform::FakeHttpClient& http);
};

// Every stored setting of `from` written into `to` (a restart on the same data, or a data directory
// copied to another device).
void copySettings(const platform::CachedPrefs::Values& from, platform::Prefs& to);

class Harness : public test_support::HeadlessRuntime {
public:
    // `client`: the HTTP client to use instead of the scripted one (the real server tests).
    explicit Harness(std::string deviceId = "0123456789abcdef", platform::HttpClient* client = nullptr);
    ~Harness();

    [[nodiscard]] core::Manager& manager();
    // An element of the scene, else among the persistent elements; null when neither has it.
    [[nodiscard]] engine::Element* find(std::string_view path)
    {
        engine::Element* found = runtime().scene().find(path);
        return found ? found : runtime().persistentScene().find(path);
    }
    [[nodiscard]] std::string text(std::string_view path);

    // Loads a scene now, between frames (the start of a run, or the driver's `load`).
    void load(const std::string& name);
    void frames(int count);
    // Frames with `server` answering the held requests before each one.
    void frames(int count, ModelServer& server);
    // Runs frames until `done` holds or `realSeconds` of wall time passed; false on time-out. For the
    // real HTTP client, which answers on its own schedule: the limit only ends a run that hangs, so it
    // is ample for a machine busy with the whole suite (an exchange takes a tenth of a second alone).
    bool framesUntil(const std::function<bool()>& done, double realSeconds = 30.0);
    void seconds(float seconds) { frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // Taps the control at `path`; false when it is missing or not tappable.
    bool tap(std::string_view path);

    // Registered, with a stored password: scene loads start only the balance fetch.
    void registerDevice();
    [[nodiscard]] std::vector<platform::FakeHttpClient::Recorded> requestsTo(std::string_view endpoint) const
    {
        return http.requestsTo(endpoint);
    }
    [[nodiscard]] int intField(std::string_view endpoint, std::string_view field, std::size_t index = 0) const;

    // Provided to the runtime, which the destructor ends before these go.
    core::BuildSettings settings;
    platform::FakeAdSdk ads;
};

} // namespace spine_test
