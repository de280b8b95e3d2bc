/*
 * Sends the game's requests over HTTP and turns each result into an Answer that tests can
 * question. The named calls add the identity fields and go through post(), and toAnswer() copies
 * the status, body and two headers, or marks a transport failure. Answer::value() then parses the
 * stored body anew at each call, through a SAX reader that keeps numbers as text instead of
 * converting them.
 */
#include "GameClient.h"

#include <gtest/gtest.h>

#include <map>

namespace pillowick::server::testing {

nlohmann::json Answer::json() const {
  nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
  return parsed.is_discarded() ? nlohmann::json() : parsed;
}

namespace {

// Reads the top-level values of a JSON object as the game does: a string as its characters, a
// number as the digits that were sent (integers have no other form), a boolean as True or False.
class TopLevelText : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit TopLevelText(std::map<std::string, std::string>& values) : values_(values) {}

  bool null() override { return put("null"); }
  bool boolean(bool value) override { return put(value ? "True" : "False"); }
  bool number_integer(number_integer_t value) override { return put(std::to_string(value)); }
  bool number_unsigned(number_unsigned_t value) override { return put(std::to_string(value)); }
  // The raw token is kept because a double printed again could look different: 5.0 stays "5.0" and
  // 1e-05 stays "1e-05".
  bool number_float(number_float_t, const string_t& raw) override { return put(raw); }
  bool string(string_t& value) override { return put(value); }
  bool binary(binary_t&) override { return put(""); }
  bool start_object(std::size_t) override { return enter(); }
  bool end_object() override { return leave(); }
  bool start_array(std::size_t) override { return enter(); }
  bool end_array() override { return leave(); }
  bool key(string_t& name) override {
    // Depth 1 is the inside of the outermost object, so keys of nested objects never replace the
    // current one.
    if (depth_ == 1) {
      key_ = name;
    }
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    values_.clear();
    return false;
  }

 private:
  bool put(const std::string& text) {
    if (depth_ == 1) {
      // Assignment makes the last of several equal keys win.
      values_[key_] = text;
    }
    return true;
  }
  bool enter() {
    // For {"a":{"b":1}} the outer brace is met at depth 0 and records nothing, the inner one
    // stores "(nested)" under a, and b at depth 2 is ignored.
    if (depth_ == 1) {
      values_[key_] = "(nested)";
    }
    ++depth_;
    return true;
  }
  bool leave() {
    --depth_;
    return true;
  }

  std::map<std::string, std::string>& values_;
  std::string key_;
  int depth_ = 0;
};

}  // namespace

std::string Answer::value(const std::string& key) const {
  std::map<std::string, std::string> values;
  TopLevelText reader(values);
  // The first parse turns away anything but an object, since a top-level array would also put its
  // elements at depth 1.
  if (!json().is_object() || !nlohmann::json::sax_parse(body, &reader)) {
    return "";
  }
  const auto found = values.find(key);
  return found == values.end() ? "" : found->second;
}

httplib::Params withIdentity(const Device& device, httplib::Params fields) {
  // Params is a multimap, so a device_id already among the fields stays and both are sent.
  fields.emplace("device_id", device.id);
  fields.emplace("device_password", device.password);
  return fields;
}

GameClient::GameClient(int port) : http_("127.0.0.1", port) {
  http_.set_connection_timeout(5, 0);
  http_.set_read_timeout(5, 0);
  http_.set_write_timeout(5, 0);
}

namespace {

Answer toAnswer(const httplib::Result& result) {
  Answer answer;
  // Without a response there is nothing to dereference; status stays 0, so accepted() is false.
  if (!result) {
    answer.transportFailed = true;
    return answer;
  }
  answer.status = result->status;
  answer.body = result->body;
  answer.contentType = result->get_header_value("Content-Type");
  answer.retryAfter = result->get_header_value("Retry-After");
  return answer;
}

}  // namespace

Answer GameClient::post(const std::string& endpoint, const httplib::Params& fields) {
  return toAnswer(http_.Post("/" + endpoint, fields));
}

Answer GameClient::get(const std::string& path) { return toAnswer(http_.Get(path)); }

Answer GameClient::registerDevice(const Device& device) {
  return post("createDevice.php", withIdentity(device));
}

Answer GameClient::getCoins(const Device& device) {
  return post("getCoins.php", withIdentity(device, {{"device_type", "and"}}));
}

Answer GameClient::putCoins(const Device& device, std::int64_t coins) {
  return post("putCoins.php", withIdentity(device, {{"coins", std::to_string(coins)}}));
}

std::string GameClient::registerAndGetUserId(const Device& device) {
  const Answer registration = registerDevice(device);
  // ASSERT macros need a function returning void, so these checks are EXPECTs and the second step
  // runs even after a refused registration.
  EXPECT_EQ(registration.body, "false") << "registration of " << device.id << " refused";
  const Answer account = getCoins(device);
  EXPECT_TRUE(account.accepted()) << account.body;
  return account.value("user_id");
}

}  // namespace pillowick::server::testing
