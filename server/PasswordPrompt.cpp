/*
 * Asks whether standard input is a terminal, then reads either one piped line or the same password
 * typed twice. While typing goes on, an EchoOff object keeps the terminal silent and puts the
 * saved settings back when it leaves scope, whichever return is taken.
 */
#include "server/PasswordPrompt.h"

#include <termios.h>
#include <unistd.h>

namespace pillowick::server {

namespace {

// Turns the terminal's echo off for as long as it lives.
class EchoOff {
 public:
  EchoOff() {
    if (tcgetattr(STDIN_FILENO, &saved_) == 0) {
      termios quiet = saved_;
      quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
      active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
  }
  ~EchoOff() {
    if (active_) {
      tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    }
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  termios saved_{};
  // Stays false when either terminal call fails, so the destructor does not write back settings
  // that were never read or changed.
  bool active_ = false;
};

std::optional<std::string> readLine(std::istream& in) {
  std::string line;
  if (!std::getline(in, line)) {
    return std::nullopt;
  }
  // std::getline keeps the carriage return of a CRLF line, which would otherwise become part of
  // the password.
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  return line;
}

}  // namespace

std::optional<std::string> readNewPassword(std::istream& in, std::ostream& err) {
  if (isatty(STDIN_FILENO) == 0) {
    return readLine(in);
  }
  const EchoOff echoOff;
  err << "password: " << std::flush;
  const auto first = readLine(in);
  // The Enter key is not echoed either, so the line break is printed here.
  err << "\nthe same password again: " << std::flush;
  const auto second = readLine(in);
  err << '\n';
  if (!first || !second) {
    return std::nullopt;
  }
  if (*first != *second) {
    err << "the two passwords differ; nothing was changed\n";
    return std::nullopt;
  }
  return first;
}

}  // namespace pillowick::server
