// The desktop retention services as the program makes them: the notification clock runs on game
// time headless, a reminder that falls due shows as the banner and leaves again, the store review
// completes a frame later, and the driver's notifications and review commands answer and refuse.

#include "engine/Element.h"
#include "platform/notifications/LocalClock.h"
#include "retention/ReminderBanner.h"
#include "retention/RetentionDriverCommands.h"
#include "retention/RetentionServices.h"
#include "tests/support/HeadlessRuntime.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using retention::RetentionServices;

// The services are built on the runtime, so `headless` must stay declared above `services`:
// members are constructed top down and destroyed bottom up, which keeps the runtime alive for as
// long as the services use it.
struct DesktopServices : ::testing::Test {
    void run(float seconds)
    {
        // Adding half before the cast rounds to the nearest frame: 1.9 s gives 114.5, so 114
        // frames, and 1/60 s gives 1.5, so one frame. A plain cast could lose a frame when the
        // float product lands just under a whole number.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            headless.runtime().frame(1.0 / 60.0);
    }
    json command(const char* text)
    {
        json parsed = json::parse(text);
        std::string name = parsed["cmd"];
        // Handlers are called directly with the parsed object, with no driver connection in
        // between. A name without a handler yields a null json, so the checks on its fields then
        // fail.
        for (auto& [commandName, handler] : retention::driverCommands(headless.runtime())) {
            if (commandName == name)
                return handler(parsed);
        }
        return {};
    }
    retention::ReminderBanner& banner() { return *headless.runtime().persistentScene().findComponent<retention::ReminderBanner>(); }

    test_support::HeadlessRuntime headless;
    RetentionServices services {headless.runtime(), RetentionServices::NotificationClock::GameTime};
};

TEST_F(DesktopServices, AReminderFallsDueOnGameTimeShowsAsTheBannerAndLeaves)
{
    platform::NotificationService& notifications = services.notifications();
    platform::LocalSeconds start = notifications.now();
    notifications.registerChannel({"chan_1", "Local Schedule", "Generic notifications", 3});
    // Due 2 s after `start`, which is 120 frames of game time at 60 a second.
    notifications.sendNotification("Reward Ready!", "50 coins, 1 free spin!", "chan_1", start + 2s);

    json before = command(R"({"cmd":"notifications"})");
    EXPECT_EQ(before["channels"], json::parse(R"([{"id":"chan_1","name":"Local Schedule","description":"Generic notifications","importance":3}])"));
    ASSERT_EQ(before["scheduled"].size(), 1u);
    EXPECT_EQ(before["scheduled"][0]["fire_at"], platform::formatLocalDateTime(start + 2s));
    EXPECT_EQ(before["now"], platform::formatLocalDateTime(start));
    EXPECT_TRUE(before["displayed"].empty());

    // 114 frames stop just short of the due time; the 12 that follow bring the total to 126, or
    // 2.1 s.
    run(1.9f);
    EXPECT_FALSE(banner().showing());
    run(0.2f);
    json after = command(R"({"cmd":"notifications"})");
    EXPECT_TRUE(after["scheduled"].empty());
    ASSERT_EQ(after["displayed"].size(), 1u);
    EXPECT_EQ(after["displayed"][0]["title"], "Reward Ready!");
    // 2.1 s have run, yet the clock reads `start + 2s`, because it reports whole seconds.
    EXPECT_EQ(after["now"], platform::formatLocalDateTime(start + 2s));
    ASSERT_TRUE(banner().showing());
    engine::Element* title = headless.runtime().persistentScene().find("RetentionServices/Card/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->get<engine::Text>()->text, "Reward Ready!");

    // The banner has been up for about 0.1 s by now, so its full stay plus one slide is enough to
    // see it gone.
    run(retention::ReminderBanner::kShownSeconds + retention::ReminderBanner::kSlideSeconds);
    EXPECT_FALSE(banner().showing()) << "it leaves by itself";
    EXPECT_EQ(command(R"({"cmd":"notifications"})")["displayed"].size(), 1u) << "and stays in the shade";
}

TEST_F(DesktopServices, TheStoreReviewCompletesAFrameLaterAsTheDriverSays)
{
    EXPECT_EQ(command(R"({"cmd":"review"})"), json::parse(R"({"ok":true,"request":"ok","launch":"ok","requests":0,"launches":0})"));
    EXPECT_EQ(command(R"({"cmd":"review","launch":"error"})")["launch"], "error");
    // One bad word, and one valid `request` next to a `launch` that is not a string: a single bad
    // field refuses the whole command.
    for (const char* bad : {R"({"cmd":"review","request":"maybe"})", R"({"cmd":"review","request":"ok","launch":1})"}) {
        json refused = command(bad);
        EXPECT_EQ(refused["ok"], false) << bad;
        // `launch` was set to "error" above, so a refusal that reset the settings to their
        // defaults would show here as well.
        EXPECT_EQ(command(R"({"cmd":"review"})")["launch"], "error") << "a refused command changes nothing";
        EXPECT_EQ(command(R"({"cmd":"review"})")["request"], "ok");
    }

    // Empty until the callback runs, which keeps "not called yet" apart from a call that reports
    // `kNoError`.
    std::optional<platform::ReviewErrorCode> requested;
    platform::ReviewTicket ticket;
    services.review().requestReviewFlow([&](platform::ReviewErrorCode error, platform::ReviewTicket t) {
        requested = error;
        ticket = t;
    });
    EXPECT_FALSE(requested) << "never from inside the call";
    run(1.0f / 60.0f);
    ASSERT_TRUE(requested);
    EXPECT_EQ(*requested, platform::kNoError);

    std::optional<platform::ReviewErrorCode> launched;
    // The launch needs the ticket that the first callback delivered, so it can only follow the
    // frame that completed the request.
    services.review().launchReviewFlow(ticket, [&](platform::ReviewErrorCode error) { launched = error; });
    run(1.0f / 60.0f);
    ASSERT_TRUE(launched);
    EXPECT_NE(*launched, platform::kNoError) << "the driver made the launch fail";
    EXPECT_EQ(command(R"({"cmd":"review"})")["requests"], 1);
}

} // namespace
