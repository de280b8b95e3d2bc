/*
 * Starts the server binary as a child process and collects what it prints and how it ends, either
 * in one blocking call or through an object tied to the child's life. Both ways go through one
 * spawn helper that hands the child the write end of a pipe. The parent then has to close its own
 * copy, since a reader sees end of file only when no write end is left open. A child is reaped
 * once: the object remembers the exit code, and its destructor kills and waits only if none was
 * recorded.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace pillowick::server::testing {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Has no destructor, so whoever creates a pipe closes both ends by hand.
struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int ends[2];
    // Close-on-exec keeps these descriptors out of the children. The copies that dup2 makes on
    // standard output and error lack the flag and survive the exec.
    if (pipe2(ends, O_CLOEXEC) != 0) {
      throw std::runtime_error("pipe2 failed");
    }
    read = ends[0];
    write = ends[1];
  }
};

// The caller keeps both descriptors and must wait for the returned pid. Throws if the program
// cannot be started.
pid_t spawn(const std::filesystem::path& program, const std::vector<std::string>& arguments,
            int outFd, int errFd) {
  // A named copy, because argv stores a bare pointer into it that must stay valid until
  // posix_spawn returns.
  const std::string binary = program.string();
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(binary.c_str()));
  for (const auto& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  // A blocked or ignored signal is inherited across exec. Clearing the mask and restoring the
  // default actions lets the child receive SIGTERM and SIGINT whatever the test runner has set.
  posix_spawnattr_setsigmask(&attributes, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGINT);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // Without these flags the mask and the default set above would have no effect.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int result = posix_spawn(&pid, binary.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (result != 0) {
    throw std::runtime_error("cannot start " + binary);
  }
  return pid;
}

// An exit with code 1 gives 1, and death by SIGKILL, signal 9, gives 137.
int decodeStatus(int status) {
  if (WIFEXITED(status)) {
    return WEXITSTATUS(status);
  }
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

// Reads from `fd` into `text` until end of file, `stop` says enough, or the deadline passes.
template <class Stop>
void readUntil(int fd, std::string& text, SteadyClock::time_point deadline, Stop stop) {
  std::array<char, 4096> buffer{};
  while (!stop(text)) {
    // Worked out again in each round, so the deadline limits the whole read and not each wait.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    if (left.count() <= 0) {
      return;
    }
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
      // A timeout or an interrupted poll ends up here, and the check at the top of the loop
      // decides whether time is left.
      continue;
    }
    const ssize_t count = ::read(fd, buffer.data(), buffer.size());
    if (count <= 0) {
      return;
    }
    text.append(buffer.data(), static_cast<std::size_t>(count));
  }
}

}  // namespace

std::filesystem::path serverBinary() { return PILLOWICK_SERVER_BINARY; }

CommandResult runServerCommand(const std::vector<std::string>& arguments,
                               std::chrono::seconds limit) {
  Pipe out;
  Pipe err;
  const pid_t pid = spawn(serverBinary(), arguments, out.write, err.write);
  // With these copies still open, the readers would wait until the deadline even after the child
  // had ended.
  close(out.write);
  close(err.write);
  CommandResult result;
  const auto deadline = SteadyClock::now() + limit;
  // Standard error is read on its own thread so that neither pipe can fill up and block the child.
  std::thread errors(
      [&] { readUntil(err.read, result.err, deadline, [](auto&) { return false; }); });
  readUntil(out.read, result.out, deadline, [](auto&) { return false; });
  // The thread uses err.read and writes result.err, so it must finish before the descriptor is
  // closed and the result returned.
  errors.join();
  close(out.read);
  close(err.read);
  // The readers may have stopped at the deadline with the child still running, and the waitpid
  // below would then block.
  if (SteadyClock::now() >= deadline) {
    kill(pid, SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = decodeStatus(status);
  return result;
}

ServerProcess::ServerProcess(const std::string& database)
    : ServerProcess(serverBinary(), database, {}) {}

ServerProcess::ServerProcess(const std::filesystem::path& binary, const std::string& database,
                             const std::vector<std::string>& extraArguments) {
  // Port 0 lets the system pick a free port, so servers can run side by side. The real number is
  // read from the listening line.
  std::vector<std::string> arguments{"serve", "--db", database, "--port", "0"};
  arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
  Pipe out;
  std::string pattern =
      (std::filesystem::temp_directory_path() / "pillowick-server-stderr-XXXXXX").string();
  // mkostemp replaces the X's in the pattern itself, so the file name is valid only after this
  // call. A file, unlike a pipe, needs no reader while the server runs.
  const int errFd = mkostemp(pattern.data(), O_CLOEXEC);
  errorFile_ = pattern;
  pid_ = spawn(binary, arguments, out.write, errFd);
  close(out.write);
  close(errFd);
  std::string text;
  readUntil(out.read, text, SteadyClock::now() + std::chrono::seconds(10),
            [](const std::string& sofar) { return sofar.find('\n') != std::string::npos; });
  close(out.read);
  listeningLine_ = text.substr(0, text.find('\n'));
  const auto colon = listeningLine_.rfind(':');
  if (listeningLine_.rfind("listening on http://", 0) == 0 && colon != std::string::npos) {
    port_ = std::stoi(listeningLine_.substr(colon + 1));
  }
}

ServerProcess::~ServerProcess() {
  // After a recorded exit the pid has been reaped and may belong to another process, so it must
  // not be signalled.
  if (!exitCode_) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  std::error_code ignored;
  std::filesystem::remove(errorFile_, ignored);
}

void ServerProcess::sendSignal(int signal) { kill(pid_, signal); }

// May be called again: after a timeout the child is still running, and after an exit the stored
// code is returned without a second waitpid, which would find no child.
std::optional<int> ServerProcess::waitForExit(std::chrono::milliseconds limit) {
  const auto deadline = SteadyClock::now() + limit;
  while (!exitCode_) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      exitCode_ = decodeStatus(status);
    } else if (SteadyClock::now() >= deadline) {
      return std::nullopt;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  return exitCode_;
}

std::string ServerProcess::errors() const {
  std::ifstream file(errorFile_);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace pillowick::server::testing
