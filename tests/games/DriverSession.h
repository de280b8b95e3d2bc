#pragma once
// Child processes for the end-to-end tests: the reference server on a free loopback port, and the
// game in driver mode spoken to through its standard input and output, one JSON object a line. Every
// read has a time limit, and both children are stopped when their owner goes.

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace games_test {

class ChildProcess {
public:
    // Starts `program` with `arguments`; its standard input and output are pipes to this process,
    // its standard error goes to `errorLog`.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::filesystem::path& errorLog);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    [[nodiscard]] bool started() const { return pid_ > 0; }
    bool writeLine(const std::string& line);
    // One line of its standard output, or nothing when none came within `limit`.
    [[nodiscard]] std::optional<std::string> readLine(std::chrono::milliseconds limit);
    // Asks it to stop (SIGTERM), then waits for it, killing it if it does not go within two seconds.
    void stop();

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string buffered_;
};

// The game under the driver: send a command, get its answer.
class DriverSession {
public:
    DriverSession(const std::string& gameBinary, const std::vector<std::string>& arguments,
                  const std::filesystem::path& errorLog);
    [[nodiscard]] bool started() const { return game_.started(); }
    // The answer to `command`; {"ok":false,"error":"no answer"} when none came in time.
    nlohmann::json send(const nlohmann::json& command, std::chrono::milliseconds limit = std::chrono::seconds(30));
    void quit();

private:
    ChildProcess game_;
};

} // namespace games_test
