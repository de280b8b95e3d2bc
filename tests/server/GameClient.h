// The game's side of the protocol, for tests: form POSTs and GETs to a server on 127.0.0.1.
#pragma once

#include <httplib.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace pillowick::server::testing {

struct Answer {
  bool transportFailed = false;
  int status = 0;
  std::string body;
  std::string contentType;
  std::string retryAfter;

  // The body as JSON; a JSON null when it is not JSON.
  [[nodiscard]] nlohmann::json json() const;
  // The value of `key` as the game reads it: a string's text, a number's digits, "" when absent.
  [[nodiscard]] std::string value(const std::string& key) const;
  [[nodiscard]] bool accepted() const { return status == 200 && value("error") == "false"; }
};

struct Device {
  std::string id;
  std::string password;
};

// The identity fields of `device` followed by `fields`.
[[nodiscard]] httplib::Params withIdentity(const Device& device, httplib::Params fields = {});

class GameClient {
 public:
  explicit GameClient(int port);

  Answer post(const std::string& endpoint, const httplib::Params& fields);
  Answer get(const std::string& path);

  Answer registerDevice(const Device& device);
  Answer getCoins(const Device& device);
  Answer putCoins(const Device& device, std::int64_t coins);
  // Registers the device and returns its user id (fails the test if either step is refused).
  std::string registerAndGetUserId(const Device& device);

 private:
  httplib::Client http_;
};

}  // namespace pillowick::server::testing
