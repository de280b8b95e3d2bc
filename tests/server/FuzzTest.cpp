// Random requests, a fixed number of them from a fixed seed: forms made of the game's field names
// with hostile values, and raw bytes that are HTTP only in parts. Whatever arrives, the server
// answers in the endpoint's own form or with a 4xx, never with a 5xx, never crashes, and keeps
// serving; and no account leaves the range the game can read.
#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "InProcessServer.h"
#include "RawConnection.h"

namespace pillowick::server::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kFormRequests = 600;
constexpr int kRawConnections = 48;

// This is the account SetUp registers, and value() also scatters its id and password into
// unrelated fields, so real credentials turn up in the wrong places too.
const Device kDevice{"f0f0f0f0f0f0f0f0", "PwPxf0f0f0f0Sfx1"};

const char* const kEndpoints[] = {
    "createDevice.php",   "getCoins.php",      "putCoins.php",     "putRedeemRequest.php",
    "putGiftFriend.php",  "getExRateAdv.php",  "putPlaytime.php",  "putAdAdv.php",
    "getDatetime.php",    "putOldReward.php",  "getCountryReview.php", "putReview.php",
    "ping",               "nothing.php"};

const char* const kFieldNames[] = {
    "device_id", "device_password", "device_type",    "coins",   "paypal_email", "exchange_rate",
    "cash",      "payment_method",  "friend_id",      "user_id", "ad_type",      "play_time",
    "",          "coins[]",         "device_id\"; --", "%ZZ"};

// The strings sit at the edges of parsing: either side of the 32-bit limits, 1e400 beyond the
// range of a double, \xc3\x28 as broken UTF-8 and \xe2\x82\xac as valid UTF-8. They are read as C
// strings, so "%00" is the three characters and not a zero byte; zero bytes come from
// Randomness::bytes.
const char* const kHostileValues[] = {
    "",           "0",          "-0",          "-1",        "1",           "5",
    "50",         "2147483647", "2147483648",  "-2147483649", "99999999999999999999999",
    "1e3",        "1e-5",       "1e400",       "-1e400",    "nan",         "inf",
    "0x10",       " 7",         "7 ",          "5.0",       "0.00001",     "'",
    "\"",         "' OR '1'='1", "1; DROP TABLE accounts; --", "\\",     "%",
    "%00",        "%ZZ",        "&&&",         "===",       "+",           "\xff\xfe",
    "\xc3\x28",   "\xe2\x82\xac", "a@b.c",     "and",       "null",        "true",
    "{}",         "[]"};

// Every draw advances the one engine, so adding, removing or reordering a draw changes all the
// requests after it. The standard fixes the output of mt19937 but not of the distributions, so
// another standard library may build other requests from the same seed.
class Randomness {
 public:
  explicit Randomness(unsigned seed) : engine_(seed) {}

  // The result lies in 0 to bound - 1. The bound must be at least 1, because 0 - 1 wraps to the
  // largest size_t.
  std::size_t below(std::size_t bound) {
    return std::uniform_int_distribution<std::size_t>(0, bound - 1)(engine_);
  }
  bool chance(double p) { return std::bernoulli_distribution(p)(engine_); }
  std::string bytes(std::size_t length) {
    std::string text(length, '\0');
    for (char& c : text) {
      c = static_cast<char>(below(256));
    }
    return text;
  }
  // Taking the array by reference lets the compiler deduce N, so a table can grow without a
  // separate count.
  template <class T, std::size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(N)];
  }

 private:
  std::mt19937 engine_;
};

std::string percentEncoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // Where char is signed, byte 0xE2 would be negative, which isalnum does not accept and which
    // would index kHex out of bounds. As unsigned it gives E from the high half and 2 from the low
    // half, so "%E2".
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || c == '-' || c == '_' || c == '.') {
      out.push_back(c);
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0f];
    }
  }
  return out;
}

// GoogleTest builds a new fixture for each test, so each one has its own server, store and
// registered account.
class FuzzTest : public ::testing::Test {
 protected:
  void SetUp() override { userId = client.registerAndGetUserId(kDevice); }

  // Six equally likely sources: the three real identifiers, 0 to 299 random bytes, a long run of
  // one letter, or an entry of kHostileValues.
  std::string value(Randomness& random) {
    switch (random.below(6)) {
      case 0: return kDevice.id;
      case 1: return kDevice.password;
      case 2: return userId;
      case 3: return random.bytes(random.below(300));
      case 4: return std::string(random.chance(0.5) ? 257 : 5000, 'x');
      default: return random.pick(kHostileValues);
    }
  }

  // A form body: mostly well encoded, sometimes raw bytes that break the encoding.
  std::string formBody(Randomness& random) {
    std::string body;
    // About seven bodies in ten open with the valid identity, so requests also get beyond the
    // identity check. The loop below may add device_id again, which makes duplicates.
    if (random.chance(0.7)) {
      body = "device_id=" + kDevice.id + "&device_password=" + kDevice.password;
    }
    // Between 0 and 7 fields are added; with none and no identity the body is empty.
    const std::size_t fields = random.below(8);
    for (std::size_t i = 0; i < fields; ++i) {
      const std::string name = random.pick(kFieldNames);
      const std::string text = value(random);
      if (!body.empty()) {
        body += '&';
      }
      // In about one field in five, name and value go in raw, so a value such as "&&&" or "==="
      // alters how the form splits into pairs.
      body += random.chance(0.8) ? percentEncoded(name) + "=" + percentEncoded(text)
                                 : name + "=" + text;
    }
    return body;
  }

  void expectAnswerInItsForm(const std::string& endpoint, const httplib::Result& result,
                             const std::string& what) {
    // The ASSERT macros here leave only this helper, not the test, so the caller has to check
    // HasFatalFailure itself.
    ASSERT_TRUE(result) << what << ": no answer (" << httplib::to_string(result.error()) << ")";
    const int status = result->status;
    ASSERT_LT(status, 500) << what << ": " << result->body;
    // Statuses from 204 to 499 other than 200 pass without a look at the body, such as the 204 of
    // a ping or a 4xx refusal. A 201 fails the check.
    if (status != 200) {
      EXPECT_GE(status, 204) << what;
      return;
    }
    if (endpoint == "createDevice.php") {
      EXPECT_TRUE(result->body == "false" || result->body == "refused") << what << result->body;
    } else if (endpoint == "getDatetime.php") {
      EXPECT_TRUE(std::regex_match(result->body, kDateTime)) << what << result->body;
    } else {
      // With exceptions turned off, malformed text gives a discarded value, which is not an object
      // and so fails the next assertion.
      const auto answer = nlohmann::json::parse(result->body, nullptr, false);
      ASSERT_TRUE(answer.is_object()) << what << ": " << result->body;
      ASSERT_TRUE(answer.contains("error") && answer["error"].is_string()) << what;
      // A small double printed in exponent form, such as 1e-05, contains "e-". The search covers
      // the whole body, so a message text with these two characters would fail as well.
      EXPECT_EQ(result->body.find("e-"), std::string::npos) << what << ": " << result->body;
    }
  }

  // Looks at the account twice: directly in the store for the range of its coins, then over HTTP
  // to show that requests are still answered after the flood.
  void expectAccountsInRange() {
    const auto account = server.store().accounts().findByDevice(kDevice.id);
    ASSERT_TRUE(account);
    EXPECT_GE(account->coins, 0);
    EXPECT_LE(account->coins, AccountStore::kMaxCoins);
    const Answer answer = client.getCoins(kDevice);
    EXPECT_TRUE(answer.accepted()) << "the server still serves: " << answer.body;
  }

  const std::regex kDateTime{R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"};
  // The three captured digits are what lets std::stoi convert the match without throwing.
  const std::regex kStatusLine{R"(HTTP/1\.1 (\d\d\d) .*)"};
  // Members are initialised in the order they are declared, so the server has to stand before the
  // client that takes its port.
  InProcessServer server;
  GameClient client = server.client();
  std::string userId;
};

TEST_F(FuzzTest, RandomFormsGetAnAnswerInTheEndpointsForm) {
  Randomness random(20240301);
  httplib::Client http("127.0.0.1", server.port());
  // The time limits turn a server that hangs into a failed result, which expectAnswerInItsForm
  // reports, instead of a test that never ends.
  http.set_connection_timeout(5, 0);
  http.set_read_timeout(5, 0);
  http.set_write_timeout(5, 0);
  const char* const contentTypes[] = {"application/x-www-form-urlencoded",
                                      "application/x-www-form-urlencoded; charset=utf-8",
                                      "application/json", "text/plain", "multipart/form-data"};
  for (int i = 0; i < kFormRequests; ++i) {
    const std::string endpoint = random.pick(kEndpoints);
    const std::string body = formBody(random);
    const std::string path = "/" + endpoint + (random.chance(0.1) ? "?" + formBody(random) : "");
    // The index and path name the failing request; the fixed seed brings the same one back on the
    // next run.
    const std::string what = "#" + std::to_string(i) + " " + path;
    // The body has been drawn by now even if a GET leaves it unsent, while a content type is drawn
    // only for a POST.
    const bool asGet = random.chance(0.15);
    const auto result =
        asGet ? http.Get(path) : http.Post(path, body, random.pick(contentTypes));
    expectAnswerInItsForm(endpoint, result, what);
    if (::testing::Test::HasFatalFailure()) {
      return;
    }
  }
  expectAccountsInRange();
}

// A valid request cut, stretched and scrambled in random places.
std::string scrambledRequest(Randomness& random, const std::string& valid) {
  // The valid request must not be empty, since its size serves as a bound for below().
  std::string request = valid;
  switch (random.below(5)) {
    case 0:  // cut anywhere
      // The + 1 makes the full length possible, so the result ranges from nothing at all to the
      // untouched request.
      request.resize(random.below(request.size() + 1));
      break;
    case 1:  // bytes changed in place
      for (std::size_t n = 1 + random.below(8); n > 0; --n) {
        request[random.below(request.size())] = static_cast<char>(random.below(256));
      }
      break;
    case 2:  // a huge header line or request line
      // Between 9000 and 78999 letters go in at a random position, which can also fall inside the
      // body.
      request.insert(random.below(request.size()), std::string(9000 + random.below(70000), 'A'));
      break;
    case 3:  // a length that lies
      // The valid request is dropped here. The body "coins=1" has 7 bytes, while the header claims
      // either -5 or a number too large for 64 bits.
      request = "POST /putCoins.php HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                std::string(random.chance(0.5) ? "-5" : "99999999999999999999") +
                "\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\ncoins=1";
      break;
    default:  // nothing like HTTP at all
      request = random.bytes(1 + random.below(2000));
      break;
  }
  return request;
}

TEST_F(FuzzTest, RandomBytesOnTheWireGetA4xxOrAClosedConnection) {
  Randomness random(7);
  // A request that survives the scrambling is a real write of 777 coins.
  const std::string body =
      "device_id=" + kDevice.id + "&device_password=" + kDevice.password + "&coins=777";
  const std::string valid =
      "POST /putCoins.php HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
      "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
      std::to_string(body.size()) + "\r\n\r\n" + body;
  // All 48 connections are opened and written before the first is read, twice the 24 worker
  // threads of quickLimits, so broken requests pile up on the server together.
  std::vector<std::unique_ptr<RawConnection>> connections;
  std::vector<std::string> sent;
  for (int i = 0; i < kRawConnections; ++i) {
    sent.push_back(scrambledRequest(random, valid));
    connections.push_back(std::make_unique<RawConnection>(server.port()));
    connections.back()->send(sent.back());  // the server may hang up before it has read it all
  }
  // Every connection ends within the read timeout or the keep-alive time; five seconds only bound
  // a broken server.
  for (std::size_t i = 0; i < connections.size(); ++i) {
    const auto received = connections[i]->receiveUntilClosed(5s);
    const std::string what = "connection " + std::to_string(i);
    EXPECT_TRUE(received.closedByServer) << what << " was left open";
    // Closing without a byte of answer is an allowed outcome; only a text that was sent has to
    // begin with an HTTP status line.
    if (received.text.empty()) {
      continue;
    }
    const std::string statusLine = received.text.substr(0, received.text.find("\r\n"));
    std::smatch match;
    ASSERT_TRUE(std::regex_match(statusLine, match, kStatusLine)) << what << ": " << statusLine;
    EXPECT_LT(std::stoi(match[1]), 500) << what << ": " << received.text.substr(0, 200);
  }
  expectAccountsInRange();
}

}  // namespace
}  // namespace pillowick::server::testing
