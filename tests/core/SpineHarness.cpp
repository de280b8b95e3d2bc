/*
 * Builds a windowless game for tests and drives it frame by frame. Constructing the harness writes
 * scene files to a folder of its own, registers the components and hands settings and the ad SDK
 * to the runtime; a test then loads a scene, steps frames and reads elements, stored settings or
 * recorded requests. Held requests are answered by the server model, whose balance carries over
 * from call to call. It is served before a frame, so what a frame sends is answered before the
 * next one at the earliest.
 */
#include "SpineHarness.h"

#include "ads/AdsComponents.h"
#include "core/CoreComponents.h"
#include "core/Pref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/ads/AdSdk.h"
#include "shell/ShellComponents.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace spine_test {

namespace {

std::filesystem::path freshSceneFolder()
{
    static std::atomic<int> counter {0};
    // The process id keeps parallel test processes apart and the counter keeps harnesses within
    // one process apart, so removing one folder leaves the scenes of the others in place.
    auto folder = std::filesystem::temp_directory_path()
        / ("pillowick-spine-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(folder / "shell");
    for (const char* part : {"Overlay", "Players"}) {
        std::filesystem::copy_file(std::filesystem::path(PILLOWICK_SOURCE_DIR) / "scenes/shell" / (std::string(part) + ".json"),
            folder / "shell" / (std::string(part) + ".json"), std::filesystem::copy_options::overwrite_existing);
    }
    auto write = [&](const std::string& name, const std::string& game) {
        // The game text is pasted directly before the overlay include, so a non-empty one must end
        // with a comma; the empty one of NoGame leaves the overlay as the sole element.
        std::ofstream(folder / (name + ".json")) << R"({"name": ")" << name << R"(", "elements": [)" << game
                                                 << R"({"include": "shell/Overlay"}]})";
    };
    write("Wheel", R"({"name": "Game", "components": [{"type": "ControllerTurnWheel", "amount": 40}]},)");
    write("Slots", R"({"name": "Game", "components": [{"type": "ControllerSlotMachine", "amount": 25}]},)");
    write("Knife", R"({"name": "Game", "components": [{"type": "ControllerKnifeHit", "amount": 40, "cost": 3}]},)");
    write("NoGame", "");
    write("WheelWithPlayers",
        R"({"name": "Game", "components": [{"type": "ControllerTurnWheel", "amount": 40}]}, {"include": "shell/Players"},)");
    return folder;
}

} // namespace

// `extra` goes in just before the closing brace, so a non-empty one must begin with a comma.
platform::HttpResponse coinsAnswer(int coins, std::string extra)
{
    return platform::FakeHttpClient::json(R"({"error":"false","coins":)" + std::to_string(coins)
        + R"(,"redeem":0,"user_id":"U42","reffer_code":"0","is_ban":"0","reward_old":"2023-12-12 12:12:12","review":"0")"
        + extra + "}");
}

const platform::FakeHttpClient::Recorded* recordedRequest(const platform::FakeHttpClient& http, platform::RequestId id)
{
    for (const auto& recorded : http.requests()) {
        if (recorded.id == id)
            return &recorded;
    }
    return nullptr;
}

void copySettings(const platform::CachedPrefs::Values& from, platform::Prefs& to)
{
    for (const auto& [key, value] : from) {
        std::visit(
            [&, &key = key](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // The setter is picked by the exact stored type. The last branch takes whatever is
                // neither int32 nor float, so a new value type needs its own branch here.
                if constexpr (std::is_same_v<T, std::int32_t>)
                    to.setInt(key, v);
                else if constexpr (std::is_same_v<T, float>)
                    to.setFloat(key, v);
                else
                    to.setString(key, v);
            },
            value);
    }
}

platform::HttpResponse accepted() { return platform::FakeHttpClient::json(R"({"error":"false"})"); }

Harness::Harness(std::string deviceId, platform::HttpClient* client)
    : HeadlessRuntime({.sceneDirectory = freshSceneFolder(), .deviceId = std::move(deviceId), .http = client})
{
    settings.serverAddress = "https://game.test";
    settings.connectivityUrl = "https://game.test/ping";
    settings.passwordPrefix = "PreF";
    settings.passwordSuffix = "SufX";
    core::registerCoreComponents(registry);
    ads::registerAdsComponents(registry);
    shell::registerShellComponents(registry);
    shell::registerShellAssets(sprites, audio);
    registry.add<WheelController>();
    registry.add<SlotsController>();
    registry.add<KnifeController>();
    // Tests may still change `settings` after construction: the store link test sets the package
    // id later and expects it to be used.
    runtime().provide<core::BuildSettings>(settings);
    runtime().provide<platform::AdSdk>(ads);
    // The overlay's connectivity check finds the network up unless a test says otherwise.
    http.answerAlways("ping", platform::FakeHttpClient::text("", 204));
}

Harness::~Harness()
{
    // Members are destroyed before the base class, so the runtime has to end here, while
    // `settings` and `ads` still exist. The error code overload below keeps a failed delete from
    // throwing out of the destructor.
    shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(sceneDirectory(), ignored);
}

core::Manager& Harness::manager()
{
    core::Manager* found = runtime().scene().findComponent<core::Manager>();
    if (!found)
        throw std::runtime_error("the scene has no Manager");
    return *found;
}

std::string Harness::text(std::string_view path)
{
    engine::Element* element = find(path);
    auto* label = element ? element->get<engine::Text>() : nullptr;
    // A missing label yields a marker with its path, so a failed comparison names the element
    // instead of crashing.
    return label ? label->text : "<no text at " + std::string(path) + ">";
}

void Harness::load(const std::string& name) { ASSERT_TRUE(runtime().loadSceneNow(name)) << name; }

void Harness::frames(int count)
{
    for (int i = 0; i < count; ++i)
        runtime().frame(1.0f / 60.0f);
}

void Harness::frames(int count, ModelServer& server)
{
    for (int i = 0; i < count; ++i) {
        server.serve(http);
        runtime().frame(1.0f / 60.0f);
    }
}

void ModelServer::serve(platform::FakeHttpClient& http)
{
    // Counted before anything is released, since the loop below empties the held list and the peak
    // would be lost.
    int atOnce = 0;
    for (platform::RequestId id : http.heldIds()) {
        for (const auto& recorded : http.requests()) {
            if (recorded.id == id && (recorded.request.url.ends_with("getCoins.php") || recorded.request.url.ends_with("putCoins.php")))
                ++atOnce;
        }
    }
    balanceRequestsAtOnce = std::max(balanceRequestsAtOnce, atOnce);
    for (platform::RequestId id : http.heldIds()) {
        const platform::FakeHttpClient::Recorded* request = recordedRequest(http, id);
        if (!request)
            continue;
        const std::string& url = request->request.url;
        if (url.ends_with("getCoins.php")) {
            http.release(id, coinsAnswer(balance));
        } else if (url.ends_with("putCoins.php")) {
            int written = std::stoi(request->field("coins").value_or("0"));
            if (loseNextPutAnswer) {
                // One put is lost, then the flag clears itself. With balance 1000 and a put of
                // 1040, the client sees a failure either way; the next getCoins answers 1040 if
                // the write landed and 1000 if not.
                loseNextPutAnswer = false;
                if (lostPutLands)
                    balance = written;
                http.release(id, platform::FakeHttpClient::transportFailure("connection reset"));
            } else {
                balance = written;
                http.release(id, accepted());
            }
        } else if (url.ends_with("createDevice.php")) {
            http.release(id, platform::FakeHttpClient::text("false"));
        } else {
            http.release(id, accepted());
        }
    }
}

bool Harness::framesUntil(const std::function<bool()>& done, double realSeconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    // The condition is checked before the deadline, so one that already holds runs no frame, and
    // one met by the last frame still counts as success after the time is up.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        runtime().http().waitForActivity(10);
        runtime().frame(1.0f / 60.0f);
    }
    return true;
}

bool Harness::tap(std::string_view path)
{
    engine::Element* element = find(path);
    return element && runtime().input().tap(*element);
}

void Harness::registerDevice()
{
    prefs.setInt(core::Pref::PREF_WHICH_LOGIN.key, 33);
    prefs.setString(core::Pref::PREF_DEVICE_PASSWORD.key, "PreF23456789SufX");
}

int Harness::intField(std::string_view endpoint, std::string_view field, std::size_t index) const
{
    auto requests = http.requestsTo(endpoint);
    // Two different sentinels: -999999 means there was no such request, -999998 that the request
    // lacked the field.
    if (index >= requests.size())
        return -999999;
    auto value = requests[index].field(field);
    return value ? std::stoi(*value) : -999998;
}

} // namespace spine_test
