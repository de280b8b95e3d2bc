// The real pillowick-server binary, run as a child process: for what only a process shows
// (its command line, its listening line, signals, a kill -9).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pillowick::server::testing {

// The binary under test, as the build placed it.
[[nodiscard]] std::filesystem::path serverBinary();

struct CommandResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the binary with `arguments` to its end (killed after `limit`).
CommandResult runServerCommand(const std::vector<std::string>& arguments,
                               std::chrono::seconds limit = std::chrono::seconds(20));

class ServerProcess {
 public:
  // Starts `serve --db DATABASE --port 0` and waits for its listening line.
  explicit ServerProcess(const std::string& database);
  // The same with another build of the server (a benchmark's baseline) and extra arguments.
  ServerProcess(const std::filesystem::path& binary, const std::string& database,
                const std::vector<std::string>& extraArguments);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  [[nodiscard]] const std::string& listeningLine() const { return listeningLine_; }
  // 0 when no listening line came.
  [[nodiscard]] int port() const { return port_; }
  [[nodiscard]] pid_t pid() const { return pid_; }
  void sendSignal(int signal);
  // The exit code, or 128 + the signal that ended it; nothing if it is still running at `limit`.
  [[nodiscard]] std::optional<int> waitForExit(std::chrono::milliseconds limit);
  // What it wrote to standard error so far.
  [[nodiscard]] std::string errors() const;

 private:
  pid_t pid_ = -1;
  std::filesystem::path errorFile_;
  std::string listeningLine_;
  int port_ = 0;
  std::optional<int> exitCode_;
};

}  // namespace pillowick::server::testing
