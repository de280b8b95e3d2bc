/*
 * Merges built-in defaults, an optional JSON file and the command line into one checked AppConfig.
 * loadConfig registers an option for each entry of configKeys(), lets CLI11 collect the words, and
 * converts them with ConvertText into a ConfigValues of their own. It then overlays the file and
 * the command line on the defaults and gives the stack to resolve, which checks it and derives the
 * final settings. Helpers report a problem as a Failure, which failed() turns into an outcome with
 * an exit code; the first one ends the loading.
 */
#include "app/ConfigLoader.h"

#include "app/ConfigFile.h"
#include "core/Methods.h"
#include "platform/UrlPolicy.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>

namespace app {

namespace {

constexpr int kConfigErrorExitCode = 2;

// A type of its own, so that a variant or optional holding it can't be confused with a plain text
// result. The message lacks the program name, which failed() adds.
struct Failure {
    std::string message;
};

// Command-line text of one option, converted to the key's type. Messages name the option, never the
// value, since the value may be a secret.
struct ConvertText {
    // The members are references, so the object must not outlive the visit it is built for.
    const std::string& text;
    const std::string& option;
    ConfigValues& values;

    std::optional<Failure> operator()(std::optional<std::string> ConfigValues::*member) const
    {
        values.*member = text;
        return std::nullopt;
    }
    std::optional<Failure> operator()(std::optional<bool> ConfigValues::*member) const
    {
        values.*member = text == "true"; // flags arrive as "true" or "false"
        return std::nullopt;
    }
    std::optional<Failure> operator()(std::optional<std::uint64_t> ConfigValues::*member) const
    {
        // from_chars takes no minus sign for an unsigned type, so "-1" is refused here and does
        // not wrap to a huge seed.
        return number(member, "a non-negative whole number");
    }
    std::optional<Failure> operator()(std::optional<std::int64_t> ConfigValues::*member) const
    {
        return number(member, "a whole number");
    }
    std::optional<Failure> operator()(std::optional<double> ConfigValues::*member) const
    {
        return number(member, "a number");
    }

    // The whole text must be the number; `kind` says what was expected.
    template<class Number>
    std::optional<Failure> number(std::optional<Number> ConfigValues::*member, const char* kind) const
    {
        Number value{};
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Comparing `end` refuses trailing text: "30s" parses as 30 but stops at the "s". Overflow
        // arrives as an error code. For a double, "inf" and "nan" do pass, which is why resolve
        // tests for finite values.
        if (text.empty() || error != std::errc{} || end != text.data() + text.size())
            return Failure{option + " must be " + kind};
        values.*member = value;
        return std::nullopt;
    }
};

ConfigValues embeddedDefaults()
{
    // dataDir, deviceId, seed, frames and sceneTour stay unset here; resolve either finds a
    // fallback for them or passes the absence on.
    ConfigValues defaults;
    defaults.serverUrl = kDefaultServerUrl;
    defaults.connectivityUrl = kDefaultConnectivityUrl;
    defaults.packageId = kDefaultPackageId;
    defaults.carGameId = kDefaultCarGameId;
    defaults.catGameId = kDefaultCatGameId;
    defaults.storeHost = kDefaultStoreHost;
    defaults.passwordPrefix = defaultPasswordPrefix();
    defaults.passwordSuffix = defaultPasswordSuffix();
    defaults.versionName = kDefaultVersionName;
    defaults.headless = false;
    defaults.drive = false;
    defaults.httpTimeout = kDefaultHttpTimeoutSeconds;
    return defaults;
}

std::optional<std::filesystem::path> defaultDataDir(const EnvironmentLookup& environment)
{
    // A relative XDG_DATA_HOME is ignored like an empty one, and HOME is tried next. With
    // /srv/data the result is /srv/data/pillowick.
    if (auto xdg = environment("XDG_DATA_HOME"); xdg && !xdg->empty() && std::filesystem::path(*xdg).is_absolute())
        return std::filesystem::path(*xdg) / "pillowick";
    if (auto home = environment("HOME"); home && !home->empty())
        return std::filesystem::path(*home) / ".local" / "share" / "pillowick";
    return std::nullopt;
}

bool isPasswordPart(const std::string& part)
{
    if (part.size() != kPasswordPartLength)
        return false;
    for (char c : part) {
        // The range leaves out the space (0x20) and DEL (0x7f). Bytes of 0x80 and up fail whether
        // char is signed, where they are negative, or unsigned.
        if (c < 0x21 || c > 0x7e)
            return false;
    }
    return true;
}

std::string withoutTrailingSlashes(std::string url)
{
    // "host/api//" becomes "host/api"; a text of slashes alone becomes empty, which checkUrl then
    // refuses.
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

std::optional<Failure> checkUrl(const std::string& url, const char* option)
{
    if (url.empty())
        return Failure{std::string(option) + " must not be empty"};
    if (auto refusal = platform::urlRefusal(url))
        return Failure{std::string(option) + ": " + *refusal};
    return std::nullopt;
}

std::optional<Failure> requireText(const std::optional<std::string>& value, const char* option)
{
    // An empty text counts as set when sources are stacked, so "package_id": "" in the file
    // replaces the default and is caught here.
    if (!value || value->empty())
        return Failure{std::string(option) + " must not be empty"};
    return std::nullopt;
}

// Checks the stacked values and turns them into the run's configuration.
std::variant<AppConfig, Failure> resolve(const ConfigValues& values, const EnvironmentLookup& environment)
{
    AppConfig config;
    // Passing this loop is what allows the plain dereferences of these five values further down. A
    // new required text belongs in this list before it is dereferenced there.
    for (auto [value, option] : {std::pair{&values.packageId, "--package-id"}, {&values.carGameId, "--car-game-id"},
             {&values.catGameId, "--cat-game-id"}, {&values.storeHost, "--store-host"}, {&values.versionName, "--version-name"}}) {
        if (auto failure = requireText(*value, option))
            return *failure;
    }
    // Slashes are trimmed before the check, so the text that is checked is the one that is stored.
    // The connectivity URL is kept as given.
    std::string serverUrl = withoutTrailingSlashes(values.serverUrl.value_or(""));
    if (auto failure = checkUrl(serverUrl, "--server-url"))
        return *failure;
    std::string connectivityUrl = values.connectivityUrl.value_or("");
    if (auto failure = checkUrl(connectivityUrl, "--connectivity-url"))
        return *failure;
    // An unset part becomes an empty text and fails on its length, so both parts are known to be
    // set after these two checks.
    if (!isPasswordPart(values.passwordPrefix.value_or("")))
        return Failure{"--password-prefix must be exactly 4 printable ASCII characters (no spaces)"};
    if (!isPasswordPart(values.passwordSuffix.value_or("")))
        return Failure{"--password-suffix must be exactly 4 printable ASCII characters (no spaces)"};
    // Skipping two characters and using 8 takes 2 + 8 = 10. An unset id passes, but an id set to
    // an empty text is refused.
    if (values.deviceId && values.deviceId->size() < core::Methods::kMinimumDeviceIdLength)
        return Failure{"--device-id must be at least 10 characters long: the device password uses 8 of its "
                       "characters from the third on"};
    double timeout = values.httpTimeout.value_or(kDefaultHttpTimeoutSeconds);
    // NaN compares false with both bounds, so only the finite test catches it. The upper bound
    // also keeps the later conversion to milliseconds at 3,600,000 or less.
    if (!std::isfinite(timeout) || timeout <= 0 || timeout > 3600)
        return Failure{"--http-timeout must be a number of seconds above 0 and at most 3600"};
    if (values.frames && *values.frames < 0)
        return Failure{"--frames must not be negative"};
    if (values.sceneTour && (!std::isfinite(*values.sceneTour) || *values.sceneTour <= 0 || *values.sceneTour > 3600))
        return Failure{"--scene-tour must be a number of seconds above 0 and at most 3600"};
    // Both flags are tested because `drive` has not yet been folded into `headless`; that happens
    // below.
    if (values.sceneTour && (values.headless.value_or(false) || values.drive.value_or(false)))
        return Failure{"--scene-tour shows the scenes in a window: it cannot go with --headless or --drive"};

    // The values are matched by position and are all strings, so the compiler would not notice two
    // of them swapped. Keep the order in step with BuildSettings.
    config.build = core::BuildSettings{serverUrl, connectivityUrl, *values.packageId, *values.carGameId,
        *values.catGameId, *values.storeHost, *values.passwordPrefix, *values.passwordSuffix, *values.versionName};
    // An empty data directory counts as none given and falls through to the environment.
    if (values.dataDir && !values.dataDir->empty()) {
        config.dataDir = *values.dataDir;
    } else if (auto dataDir = defaultDataDir(environment)) {
        config.dataDir = *dataDir;
    } else {
        return Failure{"no data directory: HOME and XDG_DATA_HOME are unset; give one with --data-dir"};
    }
    config.deviceIdOverride = values.deviceId.value_or("");
    config.seed = values.seed;
    config.drive = values.drive.value_or(false);
    // The driver implies headless, even when headless is explicitly false.
    config.headless = values.headless.value_or(false) || config.drive;
    config.frames = values.frames;
    config.sceneTour = values.sceneTour;
    config.httpTimeout = std::chrono::milliseconds(static_cast<std::int64_t>(std::llround(timeout * 1000)));
    return config;
}

// The command line's words that look like options, cut at '=' so no value is ever echoed.
std::string unexpectedArguments(const std::vector<std::string>& remaining)
{
    // The words "--foo=bar", "--baz" and "x" give "--foo, --baz, 1 value(s) without an option": a
    // word without a leading hyphen may be a value, so it is only counted.
    std::string names;
    std::size_t others = 0;
    for (const std::string& word : remaining) {
        if (word.starts_with("-")) {
            names += (names.empty() ? "" : ", ") + word.substr(0, word.find('='));
        } else {
            ++others;
        }
    }
    if (others > 0)
        names += (names.empty() ? "" : ", ") + std::to_string(others) + " value(s) without an option";
    return names;
}

ConfigOutcome failed(std::string message)
{
    // The outcome's config stays at its defaults and must not be used.
    ConfigOutcome outcome;
    outcome.action = ConfigOutcome::Action::ExitWithError;
    outcome.message = "pillowick: " + std::move(message);
    outcome.exitCode = kConfigErrorExitCode;
    return outcome;
}

} // namespace

std::optional<std::string> processEnvironment(const char* name)
{
    // A variable that is set but empty comes back as an empty string, not as unset, so callers
    // test for both. The copy matters because later changes to the environment may overwrite the
    // buffer getenv points to.
    const char* value = std::getenv(name);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

// resolve puts these through isPasswordPart like configured ones, so a replacement must keep the
// same length and character range, or a run that sets no value of its own ends in an error.
std::string defaultPasswordPrefix() { return "pW7k"; }
std::string defaultPasswordSuffix() { return "q4Zm"; }

ConfigOutcome loadConfig(int argc, const char* const* argv, const EnvironmentLookup& environment)
{
    CLI::App cli{"Pillowick: seven reward mini-games and a coin balance on a game server.\n"
                 "Every option is also a key of the JSON file given by --config (--server-url is "
                 "\"server_url\"); the command line wins over the file."};
    // Unknown words are gathered in remaining() instead of raising CLI11's own error, which would
    // list them with their values.
    cli.allow_extras();
    // An option given twice takes its last value, so a wrapper's defaults can be overridden after them.
    cli.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    std::string configPath;
    // Options copy the defaults when they are added, so the policy above has to be set first.
    // --config is not in the key table, so a configuration file can't name another one.
    cli.add_option("--config", configPath, "JSON configuration file (default: none)");
    // CLI11 keeps references to the elements of `texts` and `flags` until parse() fills them.
    // std::map leaves its elements in place as more are added, which those references depend on.
    std::map<std::string_view, std::string> texts;
    std::map<std::string_view, bool> flags;
    std::map<std::string_view, CLI::Option*> options;
    const ConfigValues defaults = embeddedDefaults();
    for (const ConfigKey& key : configKeys()) {
        bool isFlag = std::holds_alternative<std::optional<bool> ConfigValues::*>(key.member);
        std::string description(key.description);
        // Defaults are written out by hand, so the secret ones can never be shown.
        if (auto* text = std::get_if<std::optional<std::string> ConfigValues::*>(&key.member);
            text && !key.secret && (defaults.*(*text)).has_value())
            description += " [default: " + *(defaults.*(*text)) + "]";
        if (isFlag) {
            // A flag also accepts --headless=false, which lets the command line switch off what
            // the file switched on.
            options[key.name] = cli.add_flag(key.optionName(), flags[key.name], description);
        } else {
            bool isText = std::holds_alternative<std::optional<std::string> ConfigValues::*>(key.member);
            bool isReal = std::holds_alternative<std::optional<double> ConfigValues::*>(key.member);
            // Numbers are bound as text too; the type name only serves the help. Conversion is
            // left to ConvertText, so a bad number gets a message without its value.
            options[key.name] = cli.add_option(key.optionName(), texts[key.name], description)
                                    ->type_name(isText ? "TEXT" : isReal ? "NUMBER" : "INT");
        }
    }

    try {
        // CallForHelp derives from ParseError, so its handler has to come first, or --help would
        // end as an error.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        ConfigOutcome outcome;
        outcome.action = ConfigOutcome::Action::ExitWithHelp;
        outcome.message = cli.help();
        return outcome;
    } catch (const CLI::ParseError& error) {
        // CLI11's messages name options and counts, not values.
        return failed(std::string(error.what()) + " (see --help)");
    }
    if (!cli.remaining().empty())
        return failed("unexpected argument(s): " + unexpectedArguments(cli.remaining()) + " (see --help)");

    ConfigValues commandLine;
    for (const ConfigKey& key : configKeys()) {
        // An option that was not given must stay unset. Otherwise an absent flag would count as
        // false and overrule a true from the file.
        if (options[key.name]->count() == 0)
            continue;
        std::string option = key.optionName();
        if (flags.contains(key.name))
            texts[key.name] = flags[key.name] ? "true" : "false";
        if (auto failure = std::visit(ConvertText{texts[key.name], option, commandLine}, key.member))
            return failed(failure->message);
    }

    // The order of the overlays sets the precedence: with http_timeout 10 in the file and 5 on the
    // command line, the result is 5.
    ConfigValues stacked = embeddedDefaults();
    std::optional<std::filesystem::path> configFile;
    if (!configPath.empty()) {
        ConfigFileResult file = readConfigFile(configPath);
        // This test comes before the overlay because a failed read can still hold the values of
        // keys that preceded the error.
        if (!file.ok())
            return failed(file.error);
        stacked.overlay(file.values);
        configFile = configPath;
    }
    stacked.overlay(commandLine);

    // Only the stacked values are checked here, so an out-of-range value in the file does no harm
    // if the command line replaces it; a wrong JSON type has already failed. Messages name the
    // option even when the value came from the file.
    auto resolved = resolve(stacked, environment);
    if (auto* failure = std::get_if<Failure>(&resolved))
        return failed(failure->message);
    ConfigOutcome outcome;
    outcome.config = std::get<AppConfig>(std::move(resolved));
    // resolve sees only values and not their source, so the file's path is added afterwards.
    outcome.config.configFile = configFile;
    return outcome;
}

} // namespace app
