/*
 * Carries out the game's device requests on the desktop while noting them in a FakeDevice record.
 * Links pass through browserAddress, which filters and rewrites them, before the launcher starts
 * the opener. The device id is worked out once, at construction, and read from the record
 * afterwards.
 */
#include "platform/DesktopDevice.h"

#include "platform/Sha256.h"

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

std::string trimmed(std::string text)
{
    // Takes unsigned char because isspace is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    auto const notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

std::string machineIdentity(std::vector<std::filesystem::path> const& files)
{
    // The first file whose first line is not blank wins; missing, empty or blank ones are passed
    // over.
    for (auto const& file : files) {
        std::ifstream stream(file);
        std::string line;
        if (stream && std::getline(stream, line) && !trimmed(line).empty())
            return trimmed(line);
    }
    // One byte is held back from gethostname, so the zeroed buffer stays terminated even if the
    // name is cut short.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0)
        return host;
    return {};
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size()
        && std::equal(prefix.begin(), prefix.end(), text.begin(),
            [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

} // namespace

DesktopDevice::DesktopDevice(Options options)
    : record_(options.deviceIdOverride.empty() ? hashedMachineId(options.machineIdFiles) : options.deviceIdOverride,
        options.version)
    , launcher_(options.launcher ? std::move(options.launcher) : Launcher(&DesktopDevice::spawnDetached))
    , clipboardWriter_(std::move(options.clipboardWriter))
    , storeHost_(std::move(options.storeHost))
{
}

void DesktopDevice::setClipboard(std::string_view text)
{
    record_.setClipboard(text);
    if (clipboardWriter_)
        clipboardWriter_(text);
}

void DesktopDevice::share(const ShareIntent& intent)
{
    record_.share(intent);
    // Goes through the method above, so the text reaches both the record and the desktop's
    // clipboard.
    setClipboard(intent.subject + intent.text);
}

std::string DesktopDevice::hashedMachineId(std::vector<std::filesystem::path> const& machineIdFiles)
{
    return sha256Hex(machineIdentity(machineIdFiles)).substr(0, 16);
}

std::string DesktopDevice::browserAddress(std::string_view url, std::string_view storeHost)
{
    // One space, control character or DEL rejects the whole link instead of being stripped or
    // escaped.
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7F; }))
        return {};
    if (startsWithIgnoringCase(url, "https://") || startsWithIgnoringCase(url, "http://"))
        return std::string(url);
    constexpr std::string_view market = "market://details?";
    if (startsWithIgnoringCase(url, market))
        return "https://" + std::string(storeHost) + "/store/apps/details?" + std::string(url.substr(market.size()));
    return {};
}

void DesktopDevice::openUrl(std::string_view url)
{
    // Records the link as given, even when the filter below yields nothing to open.
    record_.openUrl(url);
    std::string const address = browserAddress(url, storeHost_);
    if (!address.empty())
        launcher_({ "xdg-open", address });
}

void DesktopDevice::spawnDetached(std::vector<std::string> const& arguments)
{
    if (arguments.empty())
        return;
    // Built before fork: the child may only call async-signal-safe functions.
    std::vector<char*> argv;
    // These pointers borrow the strings in arguments, which must stay unchanged until exec.
    for (auto const& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // execvp finds the end of the argument list by this null.
    argv.push_back(nullptr);

    pid_t const child = ::fork();
    if (child < 0)
        return;
    if (child == 0) {
        // The grandchild runs the program; the child exits at once so nothing is left to reap.
        if (::fork() != 0)
            ::_exit(0);
        int const devNull = ::open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            // Its output must never reach the game's stdout (the driver's answers go there).
            ::dup2(devNull, STDIN_FILENO);
            ::dup2(devNull, STDOUT_FILENO);
            ::dup2(devNull, STDERR_FILENO);
        }
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    // The child exits right after its own fork, so this wait is brief and collects it. The program
    // itself is no longer our child and runs on without being waited for.
    int status = 0;
    ::waitpid(child, &status, 0);
}

} // namespace platform
