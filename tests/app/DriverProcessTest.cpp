// The real `pillowick` binary as a child process: the driver's line protocol on stdin/stdout, settings
// across a restart, refusals at start-up, and secrets kept out of every output.

#include "ChildProcess.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#ifndef PILLOWICK_BINARY
#error "PILLOWICK_BINARY must name the pillowick executable"
#endif

// Starts the game's executable and judges it from outside: JSON commands go in one per line,
// answers come back one per line, and the exit code, standard error and data directory are looked
// at afterwards. The fixture names a fresh data directory for each test and supplies the usual
// arguments; ask() makes one write and one read, so answers stay paired with commands only while
// the child prints a single line for each. Tests expecting a clean end of a driven game send quit
// or close the input before they wait. One test builds its own environment from environ.
extern char** environ;

namespace {

using nlohmann::json;

class DriverProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and test name keep tests that run side by side in separate directories.
        // The path is only cleared here, not created, so the child has to make the directory
        // itself; the permission check after the restart test's first run relies on that.
        dataDir = std::filesystem::temp_directory_path()
            / ("pillowick-driver-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    // A driven game against a closed loopback port: requests fail fast, nothing leaves the machine.
    std::vector<std::string> driveArguments(std::vector<std::string> extra = {}) const
    {
        std::vector<std::string> args{"--headless", "--drive", "--data-dir", dataDir.string(), "--device-id",
            "process-test-device", "--server-url", "http://127.0.0.1:9", "--connectivity-url", "http://127.0.0.1:9/ping",
            "--seed", "5", "--http-timeout", "2"};
        // Extra arguments go after the usual ones, so a test can repeat an option such as
        // --connectivity-url and have its later value used.
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    // Sends one command and reads one line. A missing answer is recorded as a failure that doesn't
    // stop the test, and an object with ok false is returned so the caller can still index the
    // result.
    static json ask(ChildProcess& child, const json& command)
    {
        EXPECT_TRUE(child.writeLine(command.dump()));
        std::optional<std::string> line = child.readLine();
        if (!line) {
            ADD_FAILURE() << "no answer to " << command << "\nstderr:\n" << child.standardError();
            return json{{"ok", false}, {"error", "no answer"}};
        }
        // With exceptions turned off, bad JSON gives a discarded value that is not an object, so
        // the check below fails with the raw line printed instead of throwing.
        json answer = json::parse(*line, nullptr, false);
        EXPECT_TRUE(answer.is_object() && answer.contains("ok") && answer["ok"].is_boolean())
            << "not an answer: " << *line;
        return answer;
    }

    std::filesystem::path dataDir;
};

TEST_F(DriverProcessTest, EveryCommandAnswersExactlyOneLine)
{
    ChildProcess child(PILLOWICK_BINARY, driveArguments());
    ASSERT_TRUE(child.started());
    json scene = ask(child, {{"cmd", "scene"}});
    EXPECT_EQ(scene["name"], "Start");
    EXPECT_EQ(scene["frames"], 0) << "the start-up scene loads with no frame run";

    EXPECT_EQ(ask(child, {{"cmd", "load"}, {"scene", "TestScene"}})["ok"], true);
    EXPECT_EQ(ask(child, {{"cmd", "tap"}, {"target", "DriverProbe.increment"}})["ok"], true);
    EXPECT_EQ(ask(child, {{"cmd", "fields"}, {"component", "DriverProbe"}})["fields"]["counter"], 1);
    EXPECT_EQ(ask(child, {{"cmd", "tap"}, {"target", "DriverProbe.add:-1000"}})["ok"], false);
    // Frames last a sixtieth of a second, so 0.5 s runs 30 of them.
    EXPECT_EQ(ask(child, {{"cmd", "advance"}, {"seconds", 0.5}})["frames"], 30);

    std::vector<json> commands{{{"cmd", "press"}, {"target", "DriverProbe.hold"}},
        {{"cmd", "release"}, {"target", "DriverProbe.letGo"}},
        {{"cmd", "type"}, {"target", "DriverProbe.hiddenPanel"}, {"text", "x"}},
        {{"cmd", "get"}, {"target", "DriverProbe.counterText"}}, {{"cmd", "settle"}, {"timeout", 5}},
        {{"cmd", "key"}, {"key", "back"}}, {{"cmd", "pause"}}, {{"cmd", "resume"}}, {{"cmd", "prefs"}},
        {{"cmd", "set_pref"}, {"key", "k"}, {"type", "int"}, {"value", 1}}, {{"cmd", "ads"}}, {{"cmd", "review"}},
        {{"cmd", "scratch"}, {"progress", 0.5}}, {{"cmd", "notifications"}}, {{"cmd", "log"}}, {{"cmd", "device"}},
        {{"cmd", "screenshot"}, {"path", (dataDir / "shot.png").string()}}, {{"cmd", "no_such_command"}}};
    // These answers are not compared, but ask() still requires one object with a boolean ok for
    // each, refused or not. None of the commands may run a frame: the count read further down must
    // still be 30.
    for (const json& command : commands)
        (void)ask(child, command);
    EXPECT_TRUE(child.writeLine("this is not json"));
    auto broken = child.readLine();
    ASSERT_TRUE(broken);
    EXPECT_EQ(json::parse(*broken)["ok"], false);

    EXPECT_EQ(ask(child, {{"cmd", "scene"}})["frames"], 30);
    EXPECT_EQ(ask(child, {{"cmd", "quit"}})["ok"], true);
    // An extra line printed by any command would have shifted the later answers or be left over
    // here.
    EXPECT_EQ(child.readRest(), "") << "nothing but answers on standard output";
    EXPECT_EQ(child.wait(), 0) << child.standardError();
}

// A loopback server whose connectivity check answers 204 after a delay, on a thread of its own.
class SlowPingServer {
public:
    explicit SlowPingServer(std::chrono::milliseconds delay)
    {
        server_.Get("/ping", [delay](const httplib::Request&, httplib::Response& response) {
            std::this_thread::sleep_for(delay);
            response.status = 204;
        });
        // Binding happens before the thread starts, so the port is known and pingUrl() is usable
        // once the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~SlowPingServer()
    {
        // stop() makes the listening call return; without it join() would wait for ever, and
        // without join() destroying a running std::thread would end the process.
        server_.stop();
        thread_.join();
    }
    [[nodiscard]] std::string pingUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/ping"; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

TEST_F(DriverProcessTest, SettleWaitsForARealRequestWithoutGameTime)
{
    // The 800 ms delay lies between the limits used below: longer than the first settle's 0.05 s,
    // which must time out with the request in flight, and shorter than the 2 s HTTP timeout, so
    // the request itself succeeds. Declared before the child, the server also outlives it.
    SlowPingServer server(std::chrono::milliseconds(800));
    ChildProcess child(PILLOWICK_BINARY, driveArguments({"--connectivity-url", server.pingUrl()}));
    EXPECT_EQ(ask(child, {{"cmd", "load"}, {"scene", "TestScene"}})["ok"], true);
    EXPECT_EQ(ask(child, {{"cmd", "tap"}, {"target", "DriverProbe.ping"}})["ok"], true);
    EXPECT_EQ(ask(child, {{"cmd", "settle"}, {"timeout", 0.05}}), (json{{"ok", false}, {"error", "timeout"}}));
    EXPECT_EQ(ask(child, {{"cmd", "settle"}, {"timeout", 20}})["ok"], true);
    EXPECT_EQ(ask(child, {{"cmd", "fields"}, {"component", "DriverProbe"}})["fields"]["pingStatus"], 204);
    // Both settles waited in real time, so the game has run no frame.
    EXPECT_EQ(ask(child, {{"cmd", "scene"}})["frames"], 0);
    EXPECT_EQ(ask(child, {{"cmd", "quit"}})["ok"], true);
    EXPECT_EQ(child.wait(), 0) << child.standardError();
}

TEST_F(DriverProcessTest, SettingsSurviveQuitAndRestart)
{
    {
        ChildProcess first(PILLOWICK_BINARY, driveArguments());
        EXPECT_EQ(ask(first, {{"cmd", "set_pref"}, {"key", "totalGold"}, {"type", "int"}, {"value", 777}})["ok"], true);
        EXPECT_EQ(ask(first, {{"cmd", "set_pref"}, {"key", "u_id"}, {"type", "string"}, {"value", "abc"}})["ok"], true);
        EXPECT_EQ(ask(first, {{"cmd", "quit"}})["ok"], true);
        EXPECT_EQ(first.wait(), 0) << first.standardError();
    }
    // Only the owner may read, write or enter the directory. The mask drops bits such as
    // set-group-id, which a parent directory can pass on.
    EXPECT_EQ(std::filesystem::status(dataDir).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);
    ChildProcess second(PILLOWICK_BINARY, driveArguments());
    json prefs = ask(second, {{"cmd", "prefs"}})["prefs"];
    EXPECT_EQ(prefs["totalGold"], (json{{"type", "int"}, {"value", 777}}));
    EXPECT_EQ(prefs["u_id"], (json{{"type", "string"}, {"value", "abc"}}));
    second.closeInput(); // the end of the input quits too
    EXPECT_EQ(second.wait(), 0) << second.standardError();
}

TEST_F(DriverProcessTest, StartUpRefusalsExplainThemselves)
{
    std::filesystem::create_directories(dataDir);
    std::filesystem::path corrupt = dataDir / "pillowick.json";
    {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the child reads it. The doubled comma makes it invalid JSON.
        std::ofstream(corrupt) << "{\"server_url\": \"https://x\",, }";
    }
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    // Each case pairs a bad argument with text its error must contain: the required scheme, the
    // option's name or the file's path. Nothing is sent to the child, so it must end by itself
    // with a non-zero code and an empty standard output.
    for (const Case& c : {Case{{"--server-url", "http://game.example.com"}, "https://"},
             Case{{"--device-id", "short-id"}, "--device-id"}, Case{{"--config", corrupt.string()}, corrupt.string()}}) {
        ChildProcess child(PILLOWICK_BINARY, driveArguments(c.args));
        EXPECT_EQ(child.readRest(), "");
        EXPECT_NE(child.wait(), 0);
        std::string error = child.standardError();
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST_F(DriverProcessTest, SecretsNeverReachAnyOutput)
{
    // The final check is a plain substring search, so these use characters that JSON leaves
    // unescaped and a sequence unlikely in ordinary output.
    const std::string prefix = "Zk8@";
    const std::string suffix = "Jh5~";
    std::string everything;
    {
        ChildProcess child(PILLOWICK_BINARY,
            driveArguments({"--password-prefix", prefix, "--password-suffix", suffix}));
        // A game scene's balance manager builds the device password from the prefix and suffix and
        // stores it: `prefs` must not show it.
        for (const json& command : std::vector<json>{{{"cmd", "scene"}}, {{"cmd", "load"}, {"scene", "TestScene"}},
                 {{"cmd", "advance"}, {"seconds", 3}}, {{"cmd", "settle"}, {"timeout", 5}}, {{"cmd", "log"}},
                 {{"cmd", "fields"}, {"component", "DriverProbe"}}, {{"cmd", "load"}, {"scene", "TurnWheel"}},
                 {{"cmd", "advance"}, {"seconds", 1}}, {{"cmd", "prefs"}}, {{"cmd", "fields"}, {"component", "Manager"}},
                 {{"cmd", "device"}}, {{"cmd", "quit"}}})
            everything += ask(child, command).dump() + "\n";
        everything += child.readRest();
        EXPECT_EQ(child.wait(), 0);
        everything += child.standardError();
    }
    {
        // A refused start-up with the secrets on the command line.
        ChildProcess refused(PILLOWICK_BINARY, driveArguments({"--password-prefix", prefix, "--password-suffix",
                                                   suffix + "!", "--server-url", "http://x.example"}));
        // The suffix passed to this run has an extra character but still contains the searched
        // one, so an error message that echoed the argument would be caught.
        everything += refused.readRest();
        EXPECT_NE(refused.wait(), 0);
        everything += refused.standardError();
    }
    {
        ChildProcess help(PILLOWICK_BINARY, {"--help"});
        std::string text = help.readRest();
        EXPECT_NE(text.find("--password-prefix"), std::string::npos);
        EXPECT_EQ(help.wait(), 0);
        everything += text + help.standardError();
    }
    // Proves that the password was stored and listed, so finding no prefix or suffix means it was
    // hidden rather than never made. The exact text can be matched because dump() writes no spaces
    // and sorts keys, putting type before value.
    EXPECT_NE(everything.find("\"device_pass\":{\"type\":\"string\",\"value\":\"(hidden)\"}"), std::string::npos)
        << everything;
    EXPECT_EQ(everything.find(prefix), std::string::npos) << everything;
    EXPECT_EQ(everything.find(suffix), std::string::npos) << everything;
}

TEST_F(DriverProcessTest, WithoutADisplayTheWindowedGameNamesHeadless)
{
    std::vector<std::string> environment;
    // environ ends with a null pointer. The names are compared with their equals sign, so longer
    // names sharing a beginning stay. SDL_VIDEODRIVER goes too, since it could select a driver
    // that needs no display.
    for (char** entry = environ; *entry; ++entry) {
        std::string text(*entry);
        if (!text.starts_with("DISPLAY=") && !text.starts_with("WAYLAND_DISPLAY=") && !text.starts_with("SDL_VIDEODRIVER="))
            environment.push_back(text);
    }
    // driveArguments() can't be used here because it passes --headless.
    ChildProcess child(PILLOWICK_BINARY, {"--data-dir", dataDir.string()}, environment);
    EXPECT_EQ(child.readRest(), "");
    EXPECT_NE(child.wait(), 0);
    EXPECT_NE(child.standardError().find("--headless"), std::string::npos) << child.standardError();
}

TEST_F(DriverProcessTest, HeadlessRunsAGivenNumberOfFramesAndSaves)
{
    ChildProcess child(PILLOWICK_BINARY, {"--headless", "--frames", "120", "--data-dir", dataDir.string(),
                                             "--seed", "3", "--server-url", "http://127.0.0.1:9"});
    // Without --drive there are no commands, so the child must stop by itself after 120 frames.
    // Waiting comes first because the settings file is looked for after the run has ended.
    EXPECT_EQ(child.wait(), 0) << child.standardError();
    EXPECT_TRUE(std::filesystem::exists(dataDir / "prefs.db"));
}

} // namespace
