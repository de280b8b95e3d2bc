// Requests no game sends: missing fields, non-numbers, huge bodies, slow clients, quotes and SQL,
// wrong methods and paths. Each is refused in the endpoint's own form, or answered 4xx when it is
// not a request at all, and the server keeps serving.
#include <gtest/gtest.h>

#include "InProcessServer.h"
#include "RawConnection.h"
#include "server/AdminConsole.h"

namespace pillowick::server::testing {
namespace {

using namespace std::chrono_literals;

const Device kDevice{"1a2b3c4d5e6f7a8b", "PwPx1a2b3c4dSfx1"};

// Every test gets its own server with two accounts, one of them holding 300000 coins. Tests send
// requests through `client` or a raw connection, then read the store directly to prove that a
// refusal left nothing behind.
class BadInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    userId = client.registerAndGetUserId(kDevice);
    friendId = client.registerAndGetUserId({"friend", "friend-password"});
    ASSERT_TRUE(client.putCoins(kDevice, 300000).accepted());
  }

  // The device's state that no refused request may change.
  void expectUntouched() {
    // Read from the store and not over HTTP, so a change is seen even if the endpoints do not
    // report it. `SetUp` leaves exactly these values, so a test that makes an accepted change to
    // this account must call this before it.
    const auto account = server.store().accounts().findByDevice(kDevice.id);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->coins, 300000);
    EXPECT_EQ(account->redeem, 0);
    EXPECT_FALSE(account->giftUsed);
    EXPECT_FALSE(account->reviewed);
  }
  // Ad reports, play-time reports and payouts, none of which a refused request may leave.
  std::int64_t recordsKept() const {
    // Counts are never negative, so a total of 0 means all three tables are empty.
    return server.rowCount("ad_reports") + server.rowCount("playtime_reports") +
           server.rowCount("payouts");
  }
  // A refusal is still status 200 with a JSON object; only its `error` field tells it from
  // success. Checking the status alone would let an accepted request pass.
  void expectRefusedInJson(const Answer& answer, const std::string& what) {
    EXPECT_EQ(answer.status, 200) << what;
    EXPECT_EQ(answer.contentType, "application/json") << what;
    EXPECT_TRUE(answer.json().is_object()) << what << ": " << answer.body;
    EXPECT_NE(answer.value("error"), "false") << what << " was accepted";
  }

  // `client` is made from `server`, so `server` must stay declared first.
  InProcessServer server;
  GameClient client = server.client();
  std::string userId;
  std::string friendId;
};

// `authenticated` means the device's id and password are added when the request is sent. They are
// not in `fields`, so the missing-field test does not drop them.
struct CompleteRequest {
  const char* endpoint;
  bool authenticated;
  httplib::Params fields;
};

// Takes the ids as arguments because the server assigns them at registration.
std::vector<CompleteRequest> completeRequests(const std::string& userId,
                                              const std::string& friendId) {
  // Every request must be acceptable as it stands, and also after those before it, since the
  // missing-field test ends by sending them all in this order for one account.
  return {
      {"getCoins.php", true, {{"device_type", "and"}}},
      {"putCoins.php", true, {{"coins", "300000"}}},
      {"putRedeemRequest.php",
       true,
       {{"paypal_email", "a@b.c"}, {"payment_method", "2"}, {"cash", "1"}}},
      {"putGiftFriend.php", true, {{"friend_id", friendId}}},
      {"putPlaytime.php", true, {{"play_time", "12"}}},
      {"putReview.php", true, {{"coins", "100000"}}},
      {"putAdAdv.php", false, {{"user_id", userId}, {"ad_type", "12"}, {"coins", "0"}}},
  };
}

TEST_F(BadInputTest, EachMissingFieldIsARefusalInTheEndpointsForm) {
  const auto requests = completeRequests(userId, friendId);
  for (const auto& request : requests) {
    for (const auto& [name, value] : request.fields) {
      httplib::Params fields = request.fields;
      // Works on a copy, so the loop still walks the complete set and each request lacks exactly
      // one field.
      fields.erase(name);
      const Answer answer = client.post(
          request.endpoint, request.authenticated ? withIdentity(kDevice, fields) : fields);
      expectRefusedInJson(answer, std::string(request.endpoint) + " without " + name);
    }
  }
  // Must come before the loop below, whose accepted requests do change the account and leave
  // records.
  expectUntouched();
  EXPECT_EQ(recordsKept(), 0);
  // The same requests with every field are accepted, so the missing field was the reason.
  for (const auto& request : requests) {
    const Answer answer =
        client.post(request.endpoint,
                    request.authenticated ? withIdentity(kDevice, request.fields) : request.fields);
    EXPECT_TRUE(answer.accepted()) << request.endpoint << ": " << answer.body;
  }
}

TEST_F(BadInputTest, NonNumbersAndNumbersOutOfRangeAreRefused) {
  // Many of these would get through a lenient parser: `atoi` reads "12.5" as 12, "1e3" as 1 and "
  // 5" as 5. The twenty nines exceed the 64-bit maximum of 9223372036854775807. "-5" and "-1" are
  // well-formed integers refused for their range. The redeem `coins` is not among the complete
  // fields, so it shows that an optional field is checked when present.
  const struct {
    const char* endpoint;
    const char* field;
    const char* value;
  } cases[] = {
      {"putCoins.php", "coins", "abc"},
      {"putCoins.php", "coins", "12.5"},
      {"putCoins.php", "coins", "1e3"},
      {"putCoins.php", "coins", " 5"},
      {"putCoins.php", "coins", ""},
      {"putCoins.php", "coins", "0x10"},
      {"putCoins.php", "coins", "99999999999999999999"},
      {"putRedeemRequest.php", "cash", "five"},
      {"putRedeemRequest.php", "cash", "1e"},
      {"putRedeemRequest.php", "cash", "NaN"},
      {"putRedeemRequest.php", "payment_method", "1.0"},
      {"putRedeemRequest.php", "coins", "lots"},
      {"putPlaytime.php", "play_time", "1.5"},
      {"putPlaytime.php", "play_time", "-5"},
      {"putPlaytime.php", "play_time", "1; DROP TABLE accounts"},
      {"putReview.php", "coins", "x"},
      {"putReview.php", "coins", "-1"},
      {"putAdAdv.php", "ad_type", "x"},
      {"putAdAdv.php", "coins", "4.5"},
  };
  const auto requests = completeRequests(userId, friendId);
  for (const auto& c : cases) {
    // Borrows the endpoint's complete request so that the bad value is its only flaw. Wrapping one
    // side in `std::string` compares text; two `const char*` would compare addresses.
    const auto request = std::find_if(requests.begin(), requests.end(), [&](const auto& r) {
      return r.endpoint == std::string(c.endpoint);
    });
    ASSERT_NE(request, requests.end());
    httplib::Params fields = request->fields;
    // `Params` is a multimap, so `emplace` alone would leave the good value next to the bad one,
    // and the server might read either.
    fields.erase(c.field);
    fields.emplace(c.field, c.value);
    const Answer answer =
        client.post(c.endpoint, request->authenticated ? withIdentity(kDevice, fields) : fields);
    expectRefusedInJson(answer, std::string(c.endpoint) + " " + c.field + "=" + c.value);
  }
  expectUntouched();
  EXPECT_EQ(recordsKept(), 0);
}

TEST_F(BadInputTest, OverlongAndControlCharacterFieldsAreRefused) {
  const std::string longId(1000, 'a');
  expectRefusedInJson(client.post("getCoins.php", {{"device_id", longId},
                                                   {"device_password", kDevice.password},
                                                   {"device_type", "and"}}),
                      "a 1000-byte device id");
  // Registration answers with the bare text "false" when it succeeds, so anything else is a
  // refusal.
  EXPECT_NE(client.registerDevice({longId, "password"}).body, "false");
  // The explicit length keeps the zero byte. Built from the literal alone, the string would end at
  // "abc" and be an ordinary id.
  EXPECT_NE(client.registerDevice({std::string("abc\0def", 7), "password"}).body, "false");
  EXPECT_NE(client.registerDevice({"line\nbreak", "password"}).body, "false");
  expectRefusedInJson(client.post("putRedeemRequest.php",
                                  withIdentity(kDevice, {{"paypal_email", std::string(300, 'x')},
                                                         {"payment_method", "1"},
                                                         {"cash", "1"}})),
                      "a 300-byte payout account");
  expectUntouched();
}

TEST_F(BadInputTest, HugeBodiesAreRefusedBeforeTheyAreRead) {
  // A plain HTTP client, because the test sets the content type itself and must cope with a
  // connection that closes halfway.
  httplib::Client http("127.0.0.1", server.port());
  http.set_read_timeout(5, 0);
  // Valid credentials and `coins=1` come first, so a server that acted on the start of the body
  // would change the balance from 300000 and `expectUntouched` would notice.
  const std::string fields =
      "device_id=" + kDevice.id + "&device_password=" + kDevice.password + "&coins=1&pad=";
  // The smallest padding, 20 KiB, shows that the cap lies below that size. The JSON case shows
  // that it does not depend on the content type.
  const struct {
    std::size_t padding;
    const char* contentType;
  } cases[] = {
      {100 * 1024, "application/x-www-form-urlencoded"},
      {1024 * 1024, "application/x-www-form-urlencoded"},
      {100 * 1024, "application/json"},
      {20 * 1024, "application/x-www-form-urlencoded"},
  };
  int answered = 0;
  for (const auto& c : cases) {
    const auto result =
        http.Post("/putCoins.php", fields + std::string(c.padding, 'x'), c.contentType);
    if (result) {  // the server may also close the connection before the body is sent
      ++answered;
      EXPECT_EQ(result->status, 413) << c.padding << " bytes of " << c.contentType;
    }
  }
  // Lost connections are skipped above, so without this the test could pass without seeing a
  // single 413.
  EXPECT_GT(answered, 0);
  // Without a length up front the cap still holds.
  RawConnection chunked(server.port());
  chunked.send(
      "POST /putCoins.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
      "Content-Type: application/x-www-form-urlencoded\r\n"
      "Transfer-Encoding: chunked\r\n\r\n");
  // The chunk size is hexadecimal: 4000 is 16384 bytes, the same as `0x4000`. Eight chunks make
  // 128 KiB, and no header announces that total.
  const std::string chunk = "4000\r\n" + std::string(0x4000, 'x') + "\r\n";
  // Stops at the first failed send, since the server may hang up once the cap is passed.
  for (int i = 0; i < 8 && chunked.send(chunk); ++i) {
  }
  // A chunk of length zero ends a chunked body.
  chunked.send("0\r\n\r\n");
  const auto answer = chunked.receiveUntilClosed(5s);
  // `rfind` with position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(answer.text.rfind("HTTP/1.1 413", 0), 0u) << answer.text.substr(0, 40);

  expectUntouched();
  EXPECT_TRUE(client.getCoins(kDevice).accepted()) << "the server still serves";
}

TEST_F(BadInputTest, SlowClientsAreCutOffAndDoNotHoldUpOthers) {
  // Half a request line, headers without their end, a body shorter than announced.
  const char* stalls[] = {
      "POST /putCoi",
      "POST /putCoins.php HTTP/1.1\r\nHost: 127.0.0.1\r\n",
      ("POST /putCoins.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
       "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 100\r\n\r\ncoins=1"),
  };
  // Keeps all the stalled connections open at once; closing one early would free the server from
  // waiting on it.
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (const char* stall : stalls) {
    slow.push_back(std::make_unique<RawConnection>(server.port()));
    ASSERT_TRUE(slow.back()->send(stall));
  }
  // Must run before the loop below, while all three connections are still stalled.
  EXPECT_TRUE(client.getCoins(kDevice).accepted()) << "served while slow clients wait";
  for (auto& connection : slow) {
    // The read timeout is half a second here; five seconds only bound a broken server.
    EXPECT_TRUE(connection->receiveUntilClosed(5s).closedByServer);
  }
  expectUntouched();
}

TEST_F(BadInputTest, QuotesAndSqlInEveryFieldAreJustText) {
  // Both values would break out of a quoted SQL string if they were pasted into a statement. Here
  // they must work as an ordinary id and password.
  const Device odd{"robert'); DROP TABLE accounts;--", "pa\"ss' OR '1'='1"};
  ASSERT_EQ(client.registerDevice(odd).body, "false");
  EXPECT_TRUE(client.putCoins(odd, 250000).accepted());
  // Pasted into a query, either value would make the condition true for every row and let the
  // caller in without the right password or id.
  EXPECT_FALSE(client.getCoins({odd.id, "' OR '1'='1"}).accepted());
  EXPECT_FALSE(client.getCoins({"' OR '1'='1", odd.password}).accepted());
  const std::string account = "x'; DELETE FROM payouts; --\"@example.com";
  EXPECT_TRUE(client
                  .post("putRedeemRequest.php",
                        withIdentity(odd, {{"paypal_email", account},
                                           {"exchange_rate", "1'); DROP TABLE payouts;--"},
                                           {"coins", "100000"},
                                           {"payment_method", "1"},
                                           {"cash", "1"}}))
                  .accepted());
  // As a pasted condition this would match some account and the gift would go through; as text it
  // names no friend.
  EXPECT_FALSE(client.post("putGiftFriend.php", withIdentity(odd, {{"friend_id", "' OR 1=1 --"}}))
                   .accepted());
  EXPECT_FALSE(
      client.post("putAdAdv.php", {{"user_id", "' OR 1=1 --"}, {"ad_type", "1"}, {"coins", "1"}})
          .accepted());

  std::ostringstream out;
  std::ostringstream err;
  // The console writes to string streams, so the test can parse what the operator would see.
  AdminConsole admin(server.store(), out, err);
  ASSERT_EQ(admin.listPayouts(), 0);
  // `parse` accepts exactly one JSON value, so this also proves that a single payout was listed.
  const auto payout = nlohmann::json::parse(out.str());
  EXPECT_EQ(payout["paypal_email"], account);
  EXPECT_EQ(payout["device_id"], odd.id);
  // Two accounts from `SetUp` and the odd one. It also shows that the table outlived the DROP in
  // the names.
  EXPECT_EQ(server.rowCount("accounts"), 3);
  expectUntouched();
}

TEST_F(BadInputTest, TextThatIsNotUtf8StillMakesValidJsonForTheOperator) {
  // The bytes 0xff and 0xfe never occur in UTF-8, and nlohmann's `dump` throws on such text by
  // default. The quotes after them need escaping as well.
  const std::string account = "\xff\xfe\"broken\"@example.com";
  ASSERT_TRUE(client
                  .post("putRedeemRequest.php", withIdentity(kDevice, {{"paypal_email", account},
                                                                       {"payment_method", "1"},
                                                                       {"cash", "1"}}))
                  .accepted());
  std::ostringstream out;
  std::ostringstream err;
  AdminConsole admin(server.store(), out, err);
  ASSERT_EQ(admin.listPayouts(), 0);
  // With exceptions off, bad JSON comes back as a discarded value, so the failure message can
  // print the raw output.
  const auto payout = nlohmann::json::parse(out.str(), nullptr, false);
  ASSERT_FALSE(payout.is_discarded()) << out.str();
  // Looks only for the readable part, which leaves open how the two bad bytes are represented.
  EXPECT_NE(payout["paypal_email"].get<std::string>().find("\"broken\"@example.com"),
            std::string::npos);
}

TEST_F(BadInputTest, WhatIsNotARequestOfTheGameIsAnsweredWith4xx) {
  httplib::Client http("127.0.0.1", server.port());
  http.set_read_timeout(5, 0);
  // A known path with the wrong method gets 405, an unknown path 404. "/getCoinsXphp" would match
  // if the dot in the route were a regex wildcard, and "/getCoins.php.bak" if only the start of
  // the path were compared.
  const struct {
    const char* method;
    const char* path;
    int status;
  } cases[] = {
      {"GET", "/getCoins.php", 405},
      {"PUT", "/putCoins.php", 405},
      {"DELETE", "/createDevice.php", 405},
      {"POST", "/getDatetime.php", 405},
      {"POST", "/ping", 405},
      {"GET", "/", 404},
      {"GET", "/getCoinsXphp", 404},
      {"GET", "/getCoins.php.bak", 404},
      {"POST", "/admin", 404},
      {"GET", "/../server.db", 404},
  };
  for (const auto& c : cases) {
    const auto result = std::string(c.method) == "GET"    ? http.Get(c.path)
                        : std::string(c.method) == "POST" ? http.Post(c.path, "", "text/plain")
                        : std::string(c.method) == "PUT"  ? http.Put(c.path, "", "text/plain")
                                                          : http.Delete(c.path);
    // Even nonsense must get an answer; an empty result may not be dereferenced below.
    ASSERT_TRUE(result) << c.method << " " << c.path;
    EXPECT_EQ(result->status, c.status) << c.method << " " << c.path;
  }
  RawConnection garbage(server.port());
  // Not a valid request line, which the HTTP client cannot send, hence the raw connection.
  garbage.send("HELLO THERE\r\n\r\n");
  EXPECT_EQ(garbage.receiveUntilClosed(5s).text.rfind("HTTP/1.1 400", 0), 0u);
  expectUntouched();
}

TEST_F(BadInputTest, AFailingStoreAnswers503AndTellsNothing) {
  // Dropped over a second connection while the server runs, so its next play-time insert fails
  // inside the database.
  server.openConnection()->execute("DROP TABLE playtime_reports");
  const Answer answer =
      client.post("putPlaytime.php", withIdentity(kDevice, {{"play_time", "10"}}));
  // A failure of the store is not a refusal, so it does not use the 200 JSON form. The exact body
  // check keeps database error text out of the answer.
  EXPECT_EQ(answer.status, 503);
  EXPECT_EQ(answer.body, "service unavailable\n");
  EXPECT_TRUE(client.getCoins(kDevice).accepted()) << "the rest keeps working";
}

TEST_F(BadInputTest, AFormInAnotherContentTypeHasNoFields) {
  httplib::Client http("127.0.0.1", server.port());
  http.set_read_timeout(5, 0);
  // Credentials, field and size are all fine and only the content type is wrong. If the body were
  // read as a form, the balance would become 7.
  const auto result =
      http.Post("/putCoins.php",
                "device_id=" + kDevice.id + "&device_password=" + kDevice.password + "&coins=7",
                "application/json");
  ASSERT_TRUE(result);
  // Small enough to pass the size cap, so it is refused like a request with missing fields, with
  // status 200, and not with a 4xx.
  EXPECT_EQ(result->status, 200);
  EXPECT_NE(result->body.find(R"("error":"true")"), std::string::npos) << result->body;
  expectUntouched();
}

}  // namespace
}  // namespace pillowick::server::testing
