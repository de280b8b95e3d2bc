#pragma once
// Runs a program as a child with pipes on its standard input and output and its standard error in a
// file, for tests that drive the real `pillowick` binary. Every read has a deadline, and the child is
// killed when the object goes, so a stuck child fails a test instead of hanging it.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class ChildProcess {
public:
    // `environment` replaces the child's environment when given ("NAME=value" entries).
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
        const std::optional<std::vector<std::string>>& environment = std::nullopt);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    [[nodiscard]] bool started() const { return pid_ > 0; }
    bool writeLine(const std::string& line);
    void closeInput();
    // One line of standard output without its newline; empty optional at the end or on the deadline.
    [[nodiscard]] std::optional<std::string> readLine(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Everything left on standard output until it closes.
    [[nodiscard]] std::string readRest(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // The exit code, or -1 when it had to be killed after the deadline (or died by a signal).
    int wait(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    [[nodiscard]] std::string standardError() const;

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string buffered_;
    bool outputClosed_ = false;
    std::filesystem::path errorFile_;
    std::optional<int> exitCode_;
};
