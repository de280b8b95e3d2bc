/*
 * Runs a throwaway PostgreSQL cluster for the tests of one program. The first call of shared()
 * finds the installed programs, creates a temporary directory, forks a watchdog, then runs initdb
 * and pg_ctl in it; the outcome is kept for the whole run, either as the cluster or as the reason
 * there is none. Tests then take numbered databases from it and drop them in bulk. Stopping the
 * server and deleting the directory is the watchdog's work alone, set off when the write end of
 * its pipe closes, so the destructor only closes that end and waits.
 */
#include "PostgresCluster.h"

#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "server/StoreConnection.h"
#include "server/StoreError.h"

namespace pillowick::server::testing {

namespace {

// Where Debian's postgresql package puts its programs, one folder a major version.
std::filesystem::path postgresPrograms() {
  std::vector<std::filesystem::path> found;
  std::error_code error;
  // With the error code passed in, a missing folder gives an empty loop instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
    if (std::filesystem::exists(entry.path() / "bin" / "pg_ctl")) {
      found.push_back(entry.path() / "bin");
    }
  }
  // The last path in sort order wins: with 15 and 17 installed, 17 is used.
  std::sort(found.begin(), found.end());
  return found.empty() ? std::filesystem::path() : found.back();
}

// The user PostgreSQL runs as: "postgres" for a program running as root, else the program's own.
struct DatabaseUser {
  bool switchUser = false;
  uid_t uid = 0;
  gid_t gid = 0;
};

// Runs `arguments` as `user` in a child process. Only async-signal-safe calls follow the fork.
pid_t spawnAs(const DatabaseUser& user, const std::vector<std::string>& arguments, int output) {
  // The argument array is built before the fork because it allocates memory, which a child of a
  // threaded program must not do. The pointers refer to the strings in `arguments`, which outlive
  // the call.
  std::vector<char*> argv;
  for (const auto& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (output >= 0) {
      ::dup2(output, STDOUT_FILENO);
      ::dup2(output, STDERR_FILENO);
    }
    // The groups go first and the user id last, since after setuid the child no longer has the
    // right to change its groups.
    if (user.switchUser &&
        (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)) {
      ::_exit(126);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

// Waits for the program and returns its exit status, or -1 when it could not be forked or was
// ended by a signal. 126 and 127 come from spawnAs: the user switch or the exec failed.
int runAs(const DatabaseUser& user, const std::vector<std::string>& arguments, int output) {
  const pid_t pid = spawnAs(user, arguments, output);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
    return -1;
  }
  return WEXITSTATUS(status);
}

std::string logTail(const std::string& file) {
  std::FILE* log = std::fopen(file.c_str(), "r");
  if (log == nullptr) {
    return {};
  }
  std::string text(4096, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), log));
  std::fclose(log);
  return text;
}

std::unique_ptr<PostgresCluster>& sharedCluster() {
  static std::unique_ptr<PostgresCluster> cluster;
  return cluster;
}

std::string& unavailable() {
  static std::string reason;
  return reason;
}

}  // namespace

// Binding to port 0 lets the kernel pick a free port, and getsockname reads which one. The socket
// is closed again so that the server can bind the port itself.
int freeLoopbackPort() {
  const int socketFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  ::getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(socketFd);
  return ntohs(address.sin_port);
}

PostgresCluster* PostgresCluster::shared() {
  // The static's initializer runs once, even with several threads calling, so a failed start is
  // not tried again. In that case the local cluster is destroyed here, which lets a watchdog
  // already forked delete the directory.
  static const bool started = [] {
    std::unique_ptr<PostgresCluster> cluster(new PostgresCluster());
    unavailable() = cluster->start();
    if (unavailable().empty()) {
      sharedCluster() = std::move(cluster);
    }
    return true;
  }();
  static_cast<void>(started);
  return sharedCluster().get();
}

const std::string& PostgresCluster::unavailableReason() { return unavailable(); }

std::string PostgresCluster::start() {
  const std::filesystem::path programs = postgresPrograms();
  if (programs.empty()) {
    return "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/pg_ctl; Debian package "
           "postgresql)";
  }
  DatabaseUser user;
  if (::geteuid() == 0) {
    const passwd* postgres = ::getpwnam("postgres");
    if (postgres == nullptr) {
      return "PostgreSQL refuses to run as root and there is no user \"postgres\" to run it as";
    }
    user = DatabaseUser{true, postgres->pw_uid, postgres->pw_gid};
  }
  std::string pattern =
      (std::filesystem::temp_directory_path() / "pillowick-postgres-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    return "cannot create a temporary directory for PostgreSQL";
  }
  directory_ = pattern;
  // mkdtemp makes the directory for its owner alone, so without this the postgres user could not
  // enter it.
  if (user.switchUser && ::chown(directory_.c_str(), user.uid, user.gid) != 0) {
    return "cannot hand " + directory_ + " to the user postgres";
  }
  const std::string data = directory_ + "/data";
  const std::string log = directory_ + "/postgres.log";
  const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (user.switchUser && logFd >= 0) {
    static_cast<void>(::fchown(logFd, user.uid, user.gid));
  }

  // The watchdog holds the read end of a pipe whose write end only this program holds: when the
  // program ends, however it ends, the pipe closes and the watchdog stops the cluster.
  int ends[2];
  // Close-on-exec matters here: a database server that inherited the write end would keep the pipe
  // open after this program is gone, and the watchdog would wait forever.
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    return "cannot create the watchdog's pipe";
  }
  const std::vector<std::string> stop{(programs / "pg_ctl").string(), "-D", data, "-m",
                                      "immediate", "-s", "stop"};
  const std::vector<std::string> remove{"/bin/rm", "-rf", directory_};
  // Forked before initdb, so that the directory is removed even when the program dies during
  // setup. The child must close its own copy of the write end, or its read would never see the end
  // of the pipe.
  watchdog_ = ::fork();
  if (watchdog_ == 0) {
    ::close(ends[1]);
    char byte = 0;
    while (::read(ends[0], &byte, 1) != 0) {
    }
    // A cluster that never started has nothing to stop; pg_ctl then just fails.
    int status = 0;
    const pid_t stopping = spawnAs(user, stop, -1);
    ::waitpid(stopping, &status, 0);
    // Runs as the program's own user, not as postgres, and only after the stop command has
    // finished with the data directory.
    const pid_t removing = spawnAs(DatabaseUser{}, remove, -1);
    ::waitpid(removing, &status, 0);
    ::_exit(0);
  }
  ::close(ends[0]);
  watchdogPipe_ = ends[1];

  // --no-sync only spares initdb's own files the flush; the running server has fsync on.
  if (runAs(user,
            {(programs / "initdb").string(), "-D", data, "-U", "postgres", "-A", "trust", "-E",
             "SQL_ASCII", "--locale=C", "--no-sync"},
            logFd) != 0) {
    ::close(logFd);
    return "initdb failed: " + logTail(log);
  }
  port_ = freeLoopbackPort();
  const std::string options = "-c listen_addresses=127.0.0.1 -p " + std::to_string(port_) +
                              " -k " + directory_ +
                              " -c max_connections=400 -c fsync=on -c max_wal_size=128MB";
  // -w makes pg_ctl return once the server accepts connections, or fail after 60 seconds, so a
  // caller can connect straight away.
  if (runAs(user,
            {(programs / "pg_ctl").string(), "-D", data, "-l", directory_ + "/server.log", "-w",
             "-t", "60", "-s", "-o", options, "start"},
            logFd) != 0) {
    ::close(logFd);
    return "PostgreSQL did not start: " + logTail(directory_ + "/server.log");
  }
  ::close(logFd);
  return {};
}

PostgresCluster::~PostgresCluster() {
  // Closing the pipe has to come before the wait: the watchdog exits only after seeing it close,
  // so the other order would hang.
  if (watchdogPipe_ >= 0) {
    ::close(watchdogPipe_);
  }
  if (watchdog_ > 0) {
    int status = 0;
    ::waitpid(watchdog_, &status, 0);
  }
}

std::string PostgresCluster::serverUri() const {
  return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/";
}

StoreAddress PostgresCluster::createDatabase() {
  // The counter is not reset by dropDatabases(), so a name is not used twice in one cluster.
  const std::string name = "pillowick_" + std::to_string(++databases_);
  const auto maintenance = StoreConnection::open(StoreAddress::parse(serverUri() + "postgres"));
  maintenance->execute("CREATE DATABASE " + name);
  created_.push_back(name);
  return StoreAddress::parse(serverUri() + name);
}

void PostgresCluster::dropDatabases() {
  if (created_.empty()) {
    return;
  }
  // Connects to the "postgres" database, because a session cannot drop the one it is connected to.
  const auto maintenance = StoreConnection::open(StoreAddress::parse(serverUri() + "postgres"));
  for (const auto& name : created_) {
    maintenance->execute("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
  }
  created_.clear();
}

}  // namespace pillowick::server::testing
