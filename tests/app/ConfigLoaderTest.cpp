// The configuration: defaults, file and command line stacking, and the refusals at start-up.

#include "app/ConfigLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <map>
#include <string>
#include <vector>

namespace {

using app::ConfigOutcome;

// A scripted environment, so the results do not depend on the machine's own variables. The lookup
// refers back to this object, which must therefore outlive it, and a name missing from the map
// reads as unset.
struct Environment {
    std::map<std::string, std::string> variables{{"HOME", "/home/player"}};
    app::EnvironmentLookup lookup() const
    {
        return [this](const char* name) -> std::optional<std::string> {
            auto it = variables.find(name);
            if (it == variables.end())
                return std::nullopt;
            return it->second;
        };
    }
};

// Puts the program name in front, as a real command line has it, then collects pointers once the
// strings no longer move. The default environment is a temporary that lives until the call is
// over, long enough for the lookup.
ConfigOutcome load(std::vector<std::string> args, const Environment& environment = {})
{
    args.insert(args.begin(), "pillowick");
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    return app::loadConfig(static_cast<int>(argv.size()), argv.data(), environment.lookup());
}

// A file that exists as long as the object does. Process id and counter keep the names apart, both
// between test processes running side by side and within one.
class TempFile {
public:
    explicit TempFile(const std::string& content)
        : path_(std::filesystem::temp_directory_path() / ("pillowick-config-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++) + ".json"))
    {
        // The unnamed stream is closed at the end of this statement, so the content is on disk
        // before the loader opens the file.
        std::ofstream(path_) << content;
    }
    ~TempFile() { std::filesystem::remove(path_); }
    [[nodiscard]] std::string path() const { return path_.string(); }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

// With HOME as the only variable and no arguments, start-up must succeed, and the data directory
// is derived from HOME.
TEST(ConfigLoader, RunsWithNoSetUpOnTheEmbeddedDefaults)
{
    ConfigOutcome outcome = load({});
    ASSERT_EQ(outcome.action, ConfigOutcome::Action::Run) << outcome.message;
    const core::BuildSettings& build = outcome.config.build;
    EXPECT_EQ(build.serverAddress, "http://127.0.0.1:8080");
    EXPECT_EQ(build.connectivityUrl, "http://127.0.0.1:8080/ping");
    EXPECT_EQ(build.packageId, "com.pillowick.game");
    EXPECT_EQ(build.carGameId, "com.pillowick.car");
    EXPECT_EQ(build.catGameId, "com.pillowick.cat");
    EXPECT_EQ(build.storeHost, "play.google.com");
    EXPECT_EQ(build.versionName, "1.0.10");
    // Only the lengths are checked, which keeps the default values themselves out of the test.
    EXPECT_EQ(build.passwordPrefix.size(), 4u);
    EXPECT_EQ(build.passwordSuffix.size(), 4u);
    EXPECT_EQ(outcome.config.dataDir, "/home/player/.local/share/pillowick");
    EXPECT_EQ(outcome.config.httpTimeout, std::chrono::seconds(30));
    EXPECT_FALSE(outcome.config.headless);
    EXPECT_FALSE(outcome.config.seed.has_value());
    EXPECT_TRUE(outcome.config.deviceIdOverride.empty());
}

// An absolute XDG_DATA_HOME wins over HOME, and a relative one is ignored as if it were unset.
// With neither variable there is nowhere to keep data and start-up is refused, unless the command
// line names a directory.
TEST(ConfigLoader, DataDirectoryFollowsXdgDataHome)
{
    Environment environment;
    environment.variables["XDG_DATA_HOME"] = "/data/xdg";
    EXPECT_EQ(load({}, environment).config.dataDir, "/data/xdg/pillowick");
    environment.variables["XDG_DATA_HOME"] = "relative/ignored";
    EXPECT_EQ(load({}, environment).config.dataDir, "/home/player/.local/share/pillowick");
    environment.variables.clear();
    EXPECT_EQ(load({}, environment).action, ConfigOutcome::Action::ExitWithError);
    EXPECT_EQ(load({"--data-dir", "/tmp/d"}, environment).config.dataDir, "/tmp/d");
}

// Sets the options together, with values that differ from the defaults, so an option wired to the
// wrong setting shows up.
TEST(ConfigLoader, EveryKeyIsAnOptionWithHyphens)
{
    ConfigOutcome outcome = load({"--server-url", "https://game.example.com/api/", "--connectivity-url",
        "https://game.example.com/ping", "--package-id", "p.id", "--car-game-id", "car.id", "--cat-game-id", "cat.id",
        "--store-host", "store.example", "--password-prefix", "AbC1", "--password-suffix", "9zY!", "--version-name",
        "2.5", "--data-dir", "/tmp/pw", "--device-id", "device-0123456789", "--seed", "42", "--headless",
        "--http-timeout", "2.5", "--frames", "10"});
    ASSERT_EQ(outcome.action, ConfigOutcome::Action::Run) << outcome.message;
    const app::AppConfig& config = outcome.config;
    EXPECT_EQ(config.build.serverAddress, "https://game.example.com/api"); // trailing slash dropped
    EXPECT_EQ(config.build.connectivityUrl, "https://game.example.com/ping");
    EXPECT_EQ(config.build.packageId, "p.id");
    EXPECT_EQ(config.build.carGameId, "car.id");
    EXPECT_EQ(config.build.catGameId, "cat.id");
    EXPECT_EQ(config.build.storeHost, "store.example");
    EXPECT_EQ(config.build.passwordPrefix, "AbC1");
    EXPECT_EQ(config.build.passwordSuffix, "9zY!");
    EXPECT_EQ(config.build.versionName, "2.5");
    EXPECT_EQ(config.dataDir, "/tmp/pw");
    EXPECT_EQ(config.deviceIdOverride, "device-0123456789");
    EXPECT_EQ(config.seed, 42u);
    EXPECT_TRUE(config.headless);
    // The timeout is given in seconds and may have a fraction: 2.5 becomes 2500 milliseconds.
    EXPECT_EQ(config.httpTimeout, std::chrono::milliseconds(2500));
    EXPECT_EQ(config.frames, 10);
}

// A driven run has no use for a window, so the one option switches on both settings.
TEST(ConfigLoader, DriveImpliesHeadless)
{
    ConfigOutcome outcome = load({"--drive"});
    ASSERT_EQ(outcome.action, ConfigOutcome::Action::Run) << outcome.message;
    EXPECT_TRUE(outcome.config.drive);
    EXPECT_TRUE(outcome.config.headless);
}

// The package id stands in both places and the command line's value is kept; the other values come
// from the file alone, so an option overrides its own key and not the whole file.
TEST(ConfigLoader, FileValuesApplyAndTheCommandLineWins)
{
    // Keys in the file are written with underscores where the options have hyphens.
    TempFile file(R"({"server_url": "https://file.example", "package_id": "from.file", "seed": 7,
                      "headless": true, "http_timeout": 5, "device_id": "file-device-id"})");
    ConfigOutcome outcome = load({"--config", file.path(), "--package-id", "from.cli"});
    ASSERT_EQ(outcome.action, ConfigOutcome::Action::Run) << outcome.message;
    EXPECT_EQ(outcome.config.build.serverAddress, "https://file.example");
    EXPECT_EQ(outcome.config.build.packageId, "from.cli");
    EXPECT_EQ(outcome.config.seed, 7u);
    EXPECT_TRUE(outcome.config.headless);
    EXPECT_EQ(outcome.config.httpTimeout, std::chrono::seconds(5));
    EXPECT_EQ(outcome.config.deviceIdOverride, "file-device-id");
    EXPECT_EQ(outcome.config.configFile, std::filesystem::path(file.path()));
}

// One command line that must be refused, with text that its message has to contain, such as the
// option at fault or the scheme that is required.
struct Refusal {
    std::vector<std::string> args;
    std::string expected; // part of the message
};

// Runs the test below once for each entry, so a failure points at a single command line.
class ConfigRefusal : public ::testing::TestWithParam<Refusal> { };

TEST_P(ConfigRefusal, ExitsNonZeroWithAClearMessage)
{
    ConfigOutcome outcome = load(GetParam().args);
    ASSERT_EQ(outcome.action, ConfigOutcome::Action::ExitWithError);
    EXPECT_NE(outcome.exitCode, 0);
    EXPECT_NE(outcome.message.find(GetParam().expected), std::string::npos) << outcome.message;
}

INSTANTIATE_TEST_SUITE_P(StartUpChecks, ConfigRefusal,
    ::testing::Values(Refusal{{"--server-url", "http://game.example.com"}, "https://"},
        Refusal{{"--server-url", "http://10.0.0.1:8080"}, "--server-url"},
        Refusal{{"--server-url", "http://128.0.0.1"}, "https://"},
        Refusal{{"--server-url", "ftp://127.0.0.1"}, "--server-url"},
        Refusal{{"--server-url", "not a url"}, "--server-url"},
        Refusal{{"--server-url", ""}, "--server-url"},
        Refusal{{"--connectivity-url", "http://example.com/ping"}, "--connectivity-url"},
        Refusal{{"--device-id", "123456789"}, "--device-id"},
        Refusal{{"--password-prefix", "abc"}, "--password-prefix"},
        Refusal{{"--password-prefix", "ab d"}, "--password-prefix"},
        Refusal{{"--password-suffix", "abcde"}, "--password-suffix"},
        Refusal{{"--seed", "-3"}, "--seed"},
        Refusal{{"--seed", "12x"}, "--seed"},
        Refusal{{"--http-timeout", "0"}, "--http-timeout"},
        Refusal{{"--frames", "-1"}, "--frames"},
        Refusal{{"--scene-tour", "0"}, "--scene-tour"},
        Refusal{{"--scene-tour", "2", "--headless"}, "--scene-tour"},
        Refusal{{"--scene-tour", "2", "--drive"}, "--scene-tour"},
        Refusal{{"--package-id", ""}, "--package-id"},
        Refusal{{"--no-such-option"}, "--no-such-option"},
        Refusal{{"--config", "/nonexistent/pillowick.json"}, "/nonexistent/pillowick.json"}));

TEST(ConfigLoader, LoopbackServersMayUsePlainHttp)
{
    for (const char* url : {"http://127.0.0.1:8080", "http://127.9.8.7", "http://localhost:1234/api", "http://[::1]:80",
             "https://game.example.com"}) {
        ConfigOutcome outcome = load({"--server-url", url});
        EXPECT_EQ(outcome.action, ConfigOutcome::Action::Run) << url << ": " << outcome.message;
    }
}

// In turn: JSON that breaks off, a list where an object is needed, an unknown key, and three
// values of the wrong type. Nothing is converted, so a 1 does not count as true. The message must
// name the file, because that is what the user has to mend.
TEST(ConfigLoader, BrokenFilesAreNamedInTheError)
{
    for (const char* content : {"{\"server_url\": ", "[1, 2]", R"({"no_such_key": 1})", R"({"seed": "seven"})",
             R"({"headless": 1})", R"({"server_url": 5})"}) {
        TempFile file(content);
        ConfigOutcome outcome = load({"--config", file.path()});
        ASSERT_EQ(outcome.action, ConfigOutcome::Action::ExitWithError) << content;
        EXPECT_NE(outcome.message.find(file.path()), std::string::npos) << outcome.message;
    }
}

TEST(ConfigLoader, SecretsAppearInNoMessageAndNotInHelp)
{
    // Odd mixtures of characters, so that finding one in a message means it was copied there and
    // not that it matched by chance.
    const std::string prefix = "Qx7%";
    const std::string suffix = "Vb2&";
    // Each run fails for a different reason: a refused server address beside valid passwords, a
    // prefix and a suffix of five characters, a misspelt option with the value attached, and stray
    // words of which one is the suffix. Quoting the offending argument in full would give the
    // value away in the last four.
    std::vector<std::vector<std::string>> runs{
        {"--password-prefix", prefix, "--password-suffix", suffix, "--server-url", "http://evil.example"},
        {"--password-prefix", prefix + "x"},
        {"--password-suffix", suffix + "y"},
        {"--pasword-prefix=" + prefix},
        {"--password-prefix", prefix, "stray", suffix},
    };
    for (const auto& args : runs) {
        ConfigOutcome outcome = load(args);
        EXPECT_EQ(outcome.action, ConfigOutcome::Action::ExitWithError);
        EXPECT_EQ(outcome.message.find(prefix), std::string::npos) << outcome.message;
        EXPECT_EQ(outcome.message.find(suffix), std::string::npos) << outcome.message;
    }
    // An error from a JSON parser may quote the text near the fault. Here the fault comes right
    // after the password values.
    TempFile broken("{\"password_prefix\": \"" + prefix + "\", \"password_suffix\": \"" + suffix + "\" oops}");
    ConfigOutcome fromFile = load({"--config", broken.path()});
    EXPECT_EQ(fromFile.message.find(prefix), std::string::npos) << fromFile.message;
    // Here the string is never closed, so the password itself is the piece being read when the
    // input ends.
    TempFile unterminated("{\"password_prefix\": \"" + prefix);
    fromFile = load({"--config", unterminated.path()});
    EXPECT_EQ(fromFile.message.find(prefix), std::string::npos) << fromFile.message;

    // The help has to name the password options without printing their defaults, which are fetched
    // from the application so that the check follows any change to them.
    ConfigOutcome help = load({"--help"});
    ASSERT_EQ(help.action, ConfigOutcome::Action::ExitWithHelp);
    EXPECT_NE(help.message.find("--server-url"), std::string::npos);
    EXPECT_NE(help.message.find("--password-prefix"), std::string::npos);
    EXPECT_EQ(help.message.find(app::defaultPasswordPrefix()), std::string::npos);
    EXPECT_EQ(help.message.find(app::defaultPasswordSuffix()), std::string::npos);
}

} // namespace
