/*
 * Starts a program with its standard input and output on pipes and exchanges lines with it under a
 * time limit. ChildProcess owns the process id and both pipe ends, and DriverSession puts JSON on
 * top, writing one line per command and reading one line back. Answers are paired with commands by
 * order alone. Stopping resets what it releases, so an explicit stop followed by the destructor is
 * harmless.
 */
#include "DriverSession.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace games_test {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::filesystem::path& errorLog)
{
    int input[2];
    int output[2];
    // Close-on-exec keeps these descriptors out of children; the copies made by dup2 below lack
    // the flag and survive as standard input and output.
    if (pipe2(input, O_CLOEXEC) != 0)
        return;
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // These point into the strings of `argv`, which must stay unchanged until the spawn; a null
    // pointer ends the list.
    std::vector<char*> pointers;
    for (auto& argument : argv)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, pointers.data(), environ) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends are closed here, or reading would not see the end of output when the child
    // exits.
    close(input[0]);
    close(output[1]);
    toChild_ = input[1];
    fromChild_ = output[0];
    signal(SIGPIPE, SIG_IGN); // a child that died must not take the test with it
}

ChildProcess::~ChildProcess()
{
    stop();
}

bool ChildProcess::writeLine(const std::string& line)
{
    if (toChild_ < 0)
        return false;
    std::string data = line + "\n";
    std::size_t sent = 0;
    // A pipe may take only part of the data, so the rest is sent in further rounds.
    while (sent < data.size()) {
        ssize_t n = write(toChild_, data.data() + sent, data.size() - sent);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds limit)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        // One read can bring several lines, so the buffer is searched first: "a\nb" gives "a" and
        // keeps "b".
        if (auto end = buffered_.find('\n'); end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || fromChild_ < 0)
            return std::nullopt;
        pollfd wait{fromChild_, POLLIN, 0};
        int ready = poll(&wait, 1, static_cast<int>(left.count()));
        // A timeout or an interrupted wait goes back to the top, where the fixed deadline decides.
        if (ready <= 0)
            continue;
        char chunk[4096];
        ssize_t n = read(fromChild_, chunk, sizeof chunk);
        if (n <= 0)
            return std::nullopt;
        buffered_.append(chunk, static_cast<std::size_t>(n));
    }
}

void ChildProcess::stop()
{
    if (toChild_ >= 0) {
        close(toChild_);
        toChild_ = -1;
    }
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 40 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // A child already reaped in the loop gives -1 here, not 0, so its old process id is not
        // killed.
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }
    if (fromChild_ >= 0) {
        close(fromChild_);
        fromChild_ = -1;
    }
}

DriverSession::DriverSession(const std::string& gameBinary, const std::vector<std::string>& arguments,
                             const std::filesystem::path& errorLog)
    : game_(gameBinary, arguments, errorLog)
{
}

nlohmann::json DriverSession::send(const nlohmann::json& command, std::chrono::milliseconds limit)
{
    // Failures take the form of a refused answer, so callers need only check "ok".
    if (!game_.writeLine(command.dump()))
        return {{"ok", false}, {"error", "not running"}};
    auto line = game_.readLine(limit);
    if (!line)
        return {{"ok", false}, {"error", "no answer"}};
    auto answer = nlohmann::json::parse(*line, nullptr, false);
    if (answer.is_discarded())
        return {{"ok", false}, {"error", "not JSON: " + *line}};
    return answer;
}

void DriverSession::quit()
{
    // The answer is ignored, since stop() ends the game either way.
    send({{"cmd", "quit"}}, std::chrono::seconds(10));
    game_.stop();
}

} // namespace games_test
