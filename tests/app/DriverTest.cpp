// The automation driver in-process, on the driver's test scene: targets, controls, reads, time,
// settings, log and device, and the refusals that change nothing.

#include "DriverHarness.h"

#include "app/DriverProbe.h"
#include "engine/Element.h"
#include "tests/support/PointerRecorder.h"

namespace {

using nlohmann::json;

// Sends commands as JSON text to a driver in the same process, then compares its answers with the
// state they should have changed or left alone: the probe component, settings, log, device and
// frame count. Each test gets its own harness with TestScene newly loaded, so it starts with a
// counter of 0 and no frame run. Commands act on the same runtime the test holds, which lets a
// test alter the scene or a fake directly between two commands. Frame counts add up over a test,
// so inserting a command that advances time changes the later expectations.
class DriverTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on to probe()
    // without its scene. The log is printed to show why loading failed.
    void SetUp() override { ASSERT_TRUE(harness.runtime().loadSceneNow("TestScene")) << logText(); }

    std::string logText() const
    {
        std::string text;
        for (const auto& line : harness.log.lines())
            text += line.text + "\n";
        return text;
    }
    // Looks the component up on each call, so no reference outlives a scene change. The result is
    // dereferenced unchecked: call it only while a scene with a DriverProbe is loaded.
    app::DriverProbe& probe() { return *harness.runtime().find<app::DriverProbe>(); }
    // Reads the counter through the driver, to compare with the member that probe() gives
    // directly.
    json counterField() { return harness.send(R"({"cmd":"fields","component":"DriverProbe"})")["fields"]["counter"]; }

    DriverHarness harness;
};

TEST_F(DriverTest, TapRunsTheBoundOperationBeforeTheAnswer)
{
    json answer = harness.send(R"({"cmd":"tap","target":"DriverProbe.increment"})");
    EXPECT_EQ(answer["ok"], true) << answer;
    EXPECT_EQ(probe().counter, 1);
    EXPECT_EQ(counterField(), 1);
    // The label already reads 1 although no frame has run, so the tap's operation and the text
    // update both finished before the answer.
    EXPECT_EQ(harness.send(R"({"cmd":"get","target":"DriverProbe.counterText"})")["text"], "1");
    EXPECT_EQ(harness.send(R"({"cmd":"scene"})")["frames"], 0) << "a tap lets no frame run";
}

TEST_F(DriverTest, BindingArgumentsSelectTheControl)
{
    EXPECT_EQ(harness.send(R"({"cmd":"tap","target":"DriverProbe.add:5"})")["ok"], true);
    EXPECT_EQ(probe().counter, 5);
    EXPECT_EQ(probe().lastArgument, "5");
    // No control is bound with 6, so the tap is refused instead of calling add with an argument
    // the scene doesn't offer. Leaving the argument out is refused as well, and the error shows
    // the form to use.
    json unbound = harness.send(R"({"cmd":"tap","target":"DriverProbe.add:6"})");
    EXPECT_EQ(unbound["ok"], false);
    json withoutArgument = harness.send(R"({"cmd":"tap","target":"DriverProbe.add"})");
    EXPECT_EQ(withoutArgument["ok"], false);
    EXPECT_NE(withoutArgument["error"].get<std::string>().find("DriverProbe.add:ARG"), std::string::npos);
    EXPECT_EQ(probe().counter, 5);
}

TEST_F(DriverTest, RefusedTapsChangeNothing)
{
    struct Case {
        const char* target;
        const char* reason;
    };
    // The cases go from targets that resolve but can't be tapped (inactive, not interactable, not
    // a control) to ones that don't resolve: unknown component, unknown field, no dot. Each must
    // give its own reason.
    for (Case c : {Case{"DriverProbe.add:-1000", "not active"}, Case{"DriverProbe.add:100", "not interactable"},
             Case{"DriverProbe.hiddenPanel", "not active"}, Case{"DriverProbe.counterText", "not a control"},
             Case{"Nobody.increment", "no component Nobody"}, Case{"DriverProbe.nothing", "no reference field"},
             Case{"nodot", "Component.field"}}) {
        json answer = harness.sendCommand(json{{"cmd", "tap"}, {"target", c.target}});
        EXPECT_EQ(answer["ok"], false) << c.target;
        EXPECT_NE(answer["error"].get<std::string>().find(c.reason), std::string::npos) << c.target << ": " << answer;
    }
    // Checked once after the loop, so a change made by any of the refused taps shows up here.
    EXPECT_EQ(probe().counter, 0);
    EXPECT_EQ(harness.send(R"({"cmd":"get","target":"DriverProbe.counterText"})")["text"], "0");
}

TEST_F(DriverTest, PressAndReleaseRunTheirOwnBindings)
{
    // Holding and letting go are separate bindings reached through different targets; press must
    // not run the release operation, or held would be false already.
    EXPECT_EQ(harness.send(R"({"cmd":"press","target":"DriverProbe.hold"})")["ok"], true);
    EXPECT_TRUE(probe().held);
    EXPECT_EQ(harness.send(R"({"cmd":"release","target":"DriverProbe.letGo"})")["ok"], true);
    EXPECT_FALSE(probe().held);
}

TEST_F(DriverTest, DragPressesMovesThroughThePathOverFramesAndReleases)
{
    // A card of 400 x 200 at the screen's centre, above everything else: screen x 160..560, y 540..740.
    engine::Element& card = harness.runtime().scene().root().createChild("Card");
    card.setSize({400, 200});
    auto& recorder = card.add<test_support::PointerRecorder>();

    json answer = harness.send(R"({"cmd":"drag","points":[[200,560],[300,600],[700,100]],"frames":3})");
    EXPECT_EQ(answer["ok"], true) << answer;
    // The frames value counts for each move between points, not for the whole drag: three points
    // make two moves, so 2 x 3 = 6.
    EXPECT_EQ(answer["frames"], 6);
    EXPECT_EQ(answer["element"], card.path());
    // The last point lies outside the card, yet the card still hears the drag and the release: the
    // element that was pressed keeps the pointer until it is let go.
    EXPECT_EQ(recorder.lines(), (std::vector<std::string>{"down 200,560", "drag 300,600", "drag 700,100", "up 700,100"}));
    std::vector<std::uint64_t> frames;
    for (const auto& heard : recorder.heard)
        frames.push_back(heard.frame);
    // The press comes before any frame, each move after its three frames, and the release in the
    // same frame as the last move.
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{0, 3, 6, 6}));
    EXPECT_EQ(harness.send(R"({"cmd":"scene"})")["frames"], 6);

    recorder.heard.clear();
    // A single point has no moves, so there is a press and a release with no drag between them and
    // no frame.
    EXPECT_EQ(harness.send(R"({"cmd":"drag","points":[[360,640]]})")["frames"], 0);
    EXPECT_EQ(recorder.lines(), (std::vector<std::string>{"down 360,640", "up 360,640"}));

    recorder.heard.clear();
    // Covers missing or empty points, a point with three numbers, one below the 1280 high screen,
    // a coordinate given as text, and a negative or fractional frame count. Everything must be
    // checked before the press, or the card would hear the start of a drag that is then refused.
    for (const char* refused : {R"({"cmd":"drag"})", R"({"cmd":"drag","points":[]})",
             R"({"cmd":"drag","points":[[1,2,3]]})", R"({"cmd":"drag","points":[[360,1300]]})",
             R"({"cmd":"drag","points":[[1,"2"]]})", R"({"cmd":"drag","points":[[1,2]],"frames":-1})",
             R"({"cmd":"drag","points":[[1,2]],"frames":1.5})"}) {
        json refusal = harness.send(refused);
        EXPECT_EQ(refusal["ok"], false) << refused;
        EXPECT_TRUE(refusal.contains("error")) << refused;
    }
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_EQ(harness.send(R"({"cmd":"scene"})")["frames"], 6) << "a refused drag runs no frame";
}

TEST_F(DriverTest, DragOverAButtonIsATap)
{
    // The +1 button covers screen x 70..330, y 590..690: released on it, a drag clicks it.
    json answer = harness.send(R"({"cmd":"drag","points":[[100,600],[250,650]]})");
    EXPECT_EQ(answer["element"], "Canvas/Increment") << answer;
    EXPECT_EQ(probe().counter, 1);
    // Released at x 600, beyond the button's right edge at 330, so the press that began on it
    // doesn't count as a click. With frames 0 the pointer still moves, but no frame runs.
    harness.send(R"({"cmd":"drag","points":[[100,600],[600,650]],"frames":0})");
    EXPECT_EQ(probe().counter, 1) << "dragged off the button: no click";
}

TEST_F(DriverTest, GetReportsTheKeysThatApply)
{
    json hidden = harness.send(R"({"cmd":"get","target":"DriverProbe.hiddenPanel"})");
    // The whole object is compared, so keys that don't apply, such as text or color, must be left
    // out and not sent as null.
    EXPECT_EQ(hidden, (json{{"ok", true}, {"active", false}, {"element", "Canvas/Hidden"}}));

    json button = harness.send(R"({"cmd":"get","target":"DriverProbe.add:100"})");
    EXPECT_EQ(button["active"], true);
    EXPECT_EQ(button["interactable"], false);
    EXPECT_EQ(button["color"], json::array({0.5, 0.5, 0.5, 1}));
    EXPECT_FALSE(button.contains("text"));

    json counter = harness.send(R"({"cmd":"get","target":"DriverProbe.counterText"})");
    EXPECT_EQ(counter["text"], "0");
    // JSON numbers are compared exactly: a float 0.85 widened to double would read 0.85000002 and
    // fail, so the colour has to be written as the short decimal.
    EXPECT_EQ(counter["color"], json::array({1, 0.85, 0.2, 1})) << "a text without an image gives its colour";
    EXPECT_FALSE(counter.contains("interactable"));

    // The driver reads the reference field when the command comes, so pointing it at another
    // element lets the same target name the coin.
    probe().hiddenPanel = harness.runtime().scene().find("Canvas/Coin");
    json coin = harness.send(R"({"cmd":"get","target":"DriverProbe.hiddenPanel"})");
    EXPECT_EQ(coin["sprite"], "start/coin");
    EXPECT_EQ(coin["color"], json::array({1, 1, 1, 0.5}));
    EXPECT_EQ(coin["fill"], 0.75);
}

TEST_F(DriverTest, TypeSetsAnInputFieldWithinItsLimit)
{
    // The input field is reached through the probe's scene: bind it by its element path.
    engine::Element* field = harness.runtime().scene().find("Canvas/Name");
    ASSERT_NE(field, nullptr);
    probe().hiddenPanel = field;
    json answer = harness.send(R"({"cmd":"type","target":"DriverProbe.hiddenPanel","text":"a name longer than twelve"})");
    EXPECT_EQ(answer["ok"], true) << answer;
    // The limit is twelve characters, spaces included: "a name " is seven and "longe" five. The
    // answer gives the text as kept, not as sent.
    EXPECT_EQ(answer["text"], "a name longe");
    EXPECT_EQ(harness.send(R"({"cmd":"get","target":"DriverProbe.hiddenPanel"})")["text"], "a name longe");
    // A button is a control but holds no typed text, so type refuses it.
    EXPECT_EQ(harness.send(R"({"cmd":"type","target":"DriverProbe.increment","text":"x"})")["ok"], false);
}

TEST_F(DriverTest, AdvanceRunsWholeFramesOfOneSixtieth)
{
    json answer = harness.send(R"({"cmd":"advance","seconds":0.5})");
    EXPECT_EQ(answer["frames"], 30);
    json scene = harness.send(R"({"cmd":"scene"})");
    EXPECT_EQ(scene["name"], "TestScene");
    EXPECT_EQ(scene["frames"], 30);
    EXPECT_EQ(scene["time"].get<double>(), 0.5);
    // Game time is exact for whole frames: the answer's text reads 2.5, not 2.5000001303851604.
    std::string later = harness.driver->handleLine(R"({"cmd":"advance","seconds":2})");
    // Searches the raw answer, since the number's written form is what matters. The closing brace
    // in the pattern rules out further digits; time can be matched there because it sorts last
    // among the keys.
    EXPECT_NE(later.find(R"("time":2.5})"), std::string::npos) << later;
    EXPECT_NE(harness.driver->handleLine(R"({"cmd":"scene"})").find(R"("time":2.5})"), std::string::npos);
    // 0.01 s is only 0.6 of a frame and still runs one, while 0 runs none.
    EXPECT_EQ(harness.send(R"({"cmd":"advance","seconds":0.01})")["frames"], 1);
    EXPECT_EQ(harness.send(R"({"cmd":"advance","seconds":0})")["frames"], 0);
    for (const char* bad : {R"({"cmd":"advance","seconds":-1})", R"({"cmd":"advance","seconds":"1"})",
             R"({"cmd":"advance"})"})
        EXPECT_EQ(harness.send(bad)["ok"], false) << bad;
    // 30 + 120 + 1 + 0 = 151, so the refused advances added nothing.
    EXPECT_EQ(harness.send(R"({"cmd":"scene"})")["frames"], 151);
}

// Fetches two URLs one after the other, as a server exchange does.
class TwoStepFetch final : public engine::Component {
    PILLOWICK_COMPONENT(TwoStepFetch)
public:
    int answers = 0;
    // Each co_await suspends until its answer comes, so the second request doesn't exist until the
    // first has been answered and the routine resumed. answers shows how far it got; the responses
    // themselves are not used.
    engine::Routine run()
    {
        platform::HttpRequest first{platform::HttpRequest::Method::Get, "http://127.0.0.1/first", {}};
        (void)co_await engine::request(first);
        ++answers;
        platform::HttpRequest second{platform::HttpRequest::Method::Get, "http://127.0.0.1/second", {}};
        (void)co_await engine::request(second);
        ++answers;
    }
};

TEST_F(DriverTest, SettleWaitsForRequestsWithoutGameTime)
{
    // With no request under way, settle succeeds at once.
    EXPECT_EQ(harness.send(R"({"cmd":"settle","timeout":1})")["ok"], true);
    harness.http.answerAlways("first", platform::FakeHttpClient::text("1"));
    harness.http.answerAlways("second", platform::FakeHttpClient::text("2"));
    // The answers are scripted but held back, so the first request stays open and the short settle
    // below has to time out.
    harness.http.holdAnswers(true);
    auto& fetch = harness.runtime().scene().root().createChild("Fetch").add<TwoStepFetch>();
    fetch.startRoutine(fetch.run());
    json timedOut = harness.send(R"({"cmd":"settle","timeout":0.05})");
    EXPECT_EQ(timedOut, (json{{"ok", false}, {"error", "timeout"}}));
    EXPECT_EQ(fetch.answers, 0);

    harness.http.holdAnswers(false);
    harness.http.releaseAll();
    // Releasing the first answer resumes the routine, which then starts the second request. A
    // settle that only waited for the requests open when it began would return with answers at 1.
    EXPECT_EQ(harness.send(R"({"cmd":"settle","timeout":5})")["ok"], true);
    EXPECT_EQ(fetch.answers, 2) << "the request started by a resumed routine is waited for too";
    EXPECT_EQ(harness.send(R"({"cmd":"scene"})")["frames"], 0);
}

TEST_F(DriverTest, PrefsRoundTripWithTypes)
{
    EXPECT_EQ(harness.send(R"({"cmd":"set_pref","key":"totalGold","type":"int","value":1200})")["ok"], true);
    EXPECT_EQ(harness.send(R"({"cmd":"set_pref","key":"ex_new","type":"float","value":0.001})")["ok"], true);
    EXPECT_EQ(harness.send(R"({"cmd":"set_pref","key":"u_id","type":"string","value":"42"})")["ok"], true);
    json prefs = harness.send(R"({"cmd":"prefs"})")["prefs"];
    EXPECT_EQ(prefs["totalGold"], (json{{"type", "int"}, {"value", 1200}}));
    // Matches only if the float comes back as 0.001 and not as its widened double value.
    EXPECT_EQ(prefs["ex_new"], (json{{"type", "float"}, {"value", 0.001}}));
    EXPECT_EQ(prefs["u_id"], (json{{"type", "string"}, {"value", "42"}}));
    EXPECT_EQ(harness.prefs.getInt("totalGold", 0), 1200);
    // The test never calls save, so set_pref must have written the settings itself.
    EXPECT_FALSE(harness.prefs.hasUnsavedWrites());

    // A value must fit its stated type: 1.5 is not whole, and 4294967296 is 2^32, which would
    // become 0 if cut to 32 bits. The rest are values of the wrong JSON type, the unsupported type
    // bool, an empty key and a missing value.
    for (const char* bad : {R"({"cmd":"set_pref","key":"a","type":"int","value":1.5})",
             R"({"cmd":"set_pref","key":"a","type":"int","value":4294967296})",
             R"({"cmd":"set_pref","key":"a","type":"float","value":"1"})",
             R"({"cmd":"set_pref","key":"a","type":"string","value":3})",
             R"({"cmd":"set_pref","key":"a","type":"bool","value":true})",
             R"({"cmd":"set_pref","key":"","type":"int","value":1})", R"({"cmd":"set_pref","key":"a","type":"int"})"})
        EXPECT_EQ(harness.send(bad)["ok"], false) << bad;
    EXPECT_FALSE(harness.prefs.hasKey("a"));
}

TEST_F(DriverTest, MalformedAndUnknownCommandsAreRefusedAndTheDriverGoesOn)
{
    // The inputs fail at different stages: text that isn't JSON, JSON that isn't an object, an
    // object with no cmd or one that isn't a string, an unknown name and an empty line. Each still
    // needs an answer, or a client reading line by line would lose its place.
    for (const char* bad : {"not json", "{\"cmd\":", "[1,2]", "42", "{}", R"({"cmd":7})", R"({"cmd":"dance"})", ""}) {
        json answer = harness.send(std::string(bad));
        EXPECT_EQ(answer["ok"], false) << bad;
        EXPECT_TRUE(answer["error"].is_string()) << bad;
    }
    EXPECT_EQ(harness.send(R"({"cmd":"scene"})")["ok"], true);
}

TEST_F(DriverTest, LoadKeyPauseAndResume)
{
    EXPECT_EQ(harness.send(R"({"cmd":"load","scene":"Start"})"), (json{{"ok", true}, {"name", "Start"}}));
    // Scene names are not paths: a name that climbs out of the scene directory or is absolute is
    // refused just like an unknown one.
    for (const char* bad : {R"({"cmd":"load","scene":"NoSuchScene"})", R"({"cmd":"load","scene":"../Start"})",
             R"({"cmd":"load","scene":"/etc/passwd"})", R"({"cmd":"load"})"})
        EXPECT_EQ(harness.send(bad)["ok"], false) << bad;
    // A refused load leaves the current scene in place.
    EXPECT_EQ(harness.send(R"({"cmd":"scene"})")["name"], "Start");
    EXPECT_EQ(harness.send(R"({"cmd":"key","key":"back"})")["ok"], true);
    EXPECT_EQ(harness.send(R"({"cmd":"key","key":"home"})")["ok"], false);
    // The back key's handlers have run when its answer comes, as a tap's have.
    EXPECT_EQ(harness.send(R"({"cmd":"load","scene":"TestScene"})")["ok"], true);
    EXPECT_EQ(harness.send(R"({"cmd":"key","key":"back"})")["ok"], true);
    // The load just above made a new probe, so only the key sent after it is counted.
    EXPECT_EQ(harness.send(R"({"cmd":"fields","component":"DriverProbe"})")["fields"]["backKeys"], 1);
    harness.prefs.setInt("unsaved", 1);
    EXPECT_EQ(harness.send(R"({"cmd":"pause"})")["ok"], true);
    EXPECT_FALSE(harness.prefs.hasUnsavedWrites()) << "pausing saves the settings";
    EXPECT_EQ(harness.send(R"({"cmd":"resume"})")["ok"], true);
}

TEST_F(DriverTest, LogAnswersLinesSinceTheLastCall)
{
    (void)harness.send(R"({"cmd":"log"})");
    // The log call above has already taken the lines from start-up and scene loading, so the next
    // answer holds only these two, oldest first.
    harness.log.warning("first");
    harness.log.info("second");
    json lines = harness.send(R"({"cmd":"log"})")["lines"];
    EXPECT_EQ(lines, (json::array({{{"level", "warning"}, {"text", "first"}}, {{"level", "info"}, {"text", "second"}}})));
    EXPECT_EQ(harness.send(R"({"cmd":"log"})")["lines"], json::array());
}

TEST_F(DriverTest, DeviceReportsWhatTheGameAskedOfIt)
{
    // The fake device is called directly, not through a command; the driver was given the same
    // object, so its report must show these calls.
    harness.device.openUrl("market://details?id=com.pillowick.car");
    harness.device.setClipboard("ID: 42");
    harness.device.share({"subject", "title", "text", "Share Via"});
    json device = harness.send(R"({"cmd":"device"})");
    EXPECT_EQ(device["opened_urls"], json::array({"market://details?id=com.pillowick.car"}));
    EXPECT_EQ(device["clipboard"], "ID: 42");
    EXPECT_EQ(device["shares"], json::array({{{"subject", "subject"}, {"title", "title"}, {"text", "text"}, {"chooser", "Share Via"}}}));
    EXPECT_EQ(device["quit"], false);
}

TEST_F(DriverTest, FieldsListPlainValuesOnly)
{
    json fields = harness.send(R"({"cmd":"fields","component":"DriverProbe"})")["fields"];
    // The exact comparison also shows that reference fields such as counterText and hiddenPanel,
    // usable as targets, are not listed. A plain field added to the probe has to be added here
    // too.
    EXPECT_EQ(fields, (json{{"backKeys", 0}, {"counter", 0}, {"held", false}, {"lastArgument", ""}, {"pingStatus", 0}}));
    json image = harness.send(R"({"cmd":"fields","component":"Image"})")["fields"];
    EXPECT_TRUE(image.contains("sprite"));
    EXPECT_EQ(harness.send(R"({"cmd":"fields","component":"Nobody"})")["ok"], false);
}

TEST_F(DriverTest, LaterLayersAddCommands)
{
    EXPECT_EQ(harness.send(R"({"cmd":"ads"})")["ok"], false);
    harness.driver->addCommand("ads", [](const json& command) -> json { return {{"echo", command["x"]}}; });
    // The handler returned only echo; the driver added ok itself.
    EXPECT_EQ(harness.send(R"({"cmd":"ads","x":3})"), (json{{"echo", 3}, {"ok", true}}));
    // at() throws when n is missing. The driver must turn a handler's exception into a refusal,
    // not let it escape from handleLine.
    harness.driver->addCommand("strict", [](const json& command) -> json { return {{"n", command.at("n").get<int>()}}; });
    EXPECT_EQ(harness.send(R"({"cmd":"strict"})")["ok"], false);
}

TEST_F(DriverTest, ScreenshotAndQuit)
{
    // The harness's screenshot function only records the path, so no image is written to /tmp.
    EXPECT_EQ(harness.send(R"({"cmd":"screenshot","path":"/tmp/shot.png"})")["ok"], true);
    EXPECT_EQ(harness.screenshots.size(), 1u);
    EXPECT_EQ(harness.send(R"({"cmd":"screenshot"})")["ok"], false);
    harness.prefs.setInt("k", 1);
    EXPECT_EQ(harness.send(R"({"cmd":"quit"})")["ok"], true);
    // Quitting only raises a flag here and the process goes on; the settings must be saved by the
    // time the answer comes.
    EXPECT_TRUE(harness.driver->quitRequested());
    EXPECT_FALSE(harness.prefs.hasUnsavedWrites());
}

TEST_F(DriverTest, RunAnswersOneLinePerCommandAndSavesAtTheEnd)
{
    // The middle line is broken on purpose, to show that a refusal takes up one answer and doesn't
    // stop the loop. There is no quit, so run() ends when the stream does and still returns 0.
    std::istringstream in("{\"cmd\":\"scene\"}\nbroken\n{\"cmd\":\"advance\",\"seconds\":1}\n");
    std::ostringstream out;
    harness.prefs.setInt("k", 1);
    EXPECT_EQ(harness.driver->run(in, out), 0);
    std::istringstream lines(out.str());
    std::vector<json> answers;
    for (std::string line; std::getline(lines, line);)
        answers.push_back(json::parse(line));
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0]["ok"], true);
    EXPECT_EQ(answers[1]["ok"], false);
    EXPECT_EQ(answers[2]["frames"], 60);
    EXPECT_FALSE(harness.prefs.hasUnsavedWrites()) << "the end of input saves";
}

} // namespace
