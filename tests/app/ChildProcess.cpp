/*
 * Starts a program with fork and exec and talks to it through pipes. Lines written go to its
 * standard input, while output is gathered in a buffer from which whole lines are handed out. The
 * exit code is kept once the child has been reaped, so waiting again is harmless. If a pipe cannot
 * be made the constructor returns early, and the later calls give up at once instead of blocking.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Together with the process id this gives each child its own error file.
int counter = 0;

} // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
    const std::optional<std::vector<std::string>>& environment)
{
    // Set for the whole process: writing to a child that has exited then fails with an error, and
    // writeLine returns false, instead of the signal ending the test run.
    std::signal(SIGPIPE, SIG_IGN);
    errorFile_ = std::filesystem::temp_directory_path()
        / ("pillowick-child-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".stderr");
    int toChild[2];
    int fromChild[2];
    // Close-on-exec drops the original descriptors in the child, while the copies made by dup2
    // stay open. Otherwise the child would hold the write end of its own input and never see it
    // end.
    if (::pipe2(toChild, O_CLOEXEC) != 0)
        return;
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        return;
    }
    int errorFd = ::open(errorFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);

    std::vector<std::string> argvText{program.string()};
    // The strings are complete before pointers into them are taken, since a growing vector would
    // move them. All of it is built before the fork, leaving the child little to do but exec.
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& arg : argvText)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText = environment.value_or(std::vector<std::string>{});
    std::vector<char*> envp;
    for (std::string& entry : envText)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(toChild[0], STDIN_FILENO);
        ::dup2(fromChild[1], STDOUT_FILENO);
        if (errorFd >= 0)
            ::dup2(errorFd, STDERR_FILENO);
        // Exec returns only on failure. The child then leaves with 127, so a missing program shows
        // up in wait(), not in started().
        if (environment)
            ::execve(argv[0], argv.data(), envp.data());
        else
            ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    if (errorFd >= 0)
        ::close(errorFd);
    input_ = toChild[1];
    output_ = fromChild[0];
}

ChildProcess::~ChildProcess()
{
    // Closing the input first lets a child that reads to the end finish by itself before the five
    // seconds run out.
    closeInput();
    if (pid_ > 0 && !exitCode_)
        (void)wait(std::chrono::seconds(5));
    if (output_ >= 0)
        ::close(output_);
    std::error_code ignored;
    std::filesystem::remove(errorFile_, ignored);
}

bool ChildProcess::writeLine(const std::string& line)
{
    std::string data = line + "\n";
    const char* next = data.data();
    std::size_t left = data.size();
    // A pipe may accept just part of the data, so the loop goes on from where the last write
    // stopped.
    while (left > 0 && input_ >= 0) {
        ssize_t written = ::write(input_, next, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    return left == 0;
}

void ChildProcess::closeInput()
{
    if (input_ >= 0) {
        ::close(input_);
        input_ = -1;
    }
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        // Buffered lines are served before the end or the deadline is looked at, so output already
        // received is not lost.
        if (auto end = buffered_.find('\n'); end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        if (outputClosed_ || output_ < 0)
            return std::nullopt;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        pollfd waiting{output_, POLLIN, 0};
        int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return std::nullopt;
        char chunk[4096];
        ssize_t got = ::read(output_, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            outputClosed_ = true;
        else
            buffered_.append(chunk, static_cast<std::size_t>(got));
    }
}

std::string ChildProcess::readRest(std::chrono::milliseconds timeout)
{
    std::string rest;
    // One deadline covers the whole call; each line gets only the time still left.
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (auto line = readLine(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())))
        rest += *line + "\n";
    // A last line without a newline is never returned by readLine, so it is picked up here.
    rest += buffered_;
    buffered_.clear();
    return rest;
}

int ChildProcess::wait(std::chrono::milliseconds timeout)
{
    if (exitCode_)
        return *exitCode_;
    if (pid_ <= 0)
        return -1;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (true) {
        pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_)
            break;
        // After the kill a blocking wait is fine: it collects the child, so no zombie stays
        // behind.
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            exitCode_ = -1;
            return -1;
        }
        ::usleep(2000);
    }
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return *exitCode_;
}

std::string ChildProcess::standardError() const
{
    std::ifstream file(errorFile_);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}
