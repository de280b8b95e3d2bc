// The HTTP front as a client that is not the game meets it: requests pipelined on one connection,
// a request followed by a half-close, header floods, a client that trickles its request byte by
// byte, and more connections from one address than it may hold.
#include <gtest/gtest.h>

#include <thread>

#include "InProcessServer.h"
#include "RawConnection.h"

namespace pillowick::server::testing {
namespace {

using namespace std::chrono_literals;

// Most tests here write raw bytes to a socket, because an ordinary HTTP client would not pipeline,
// trickle or flood. Each starts a server with short limits, pushes one limit past its edge and
// reads until the server closes the connection or the expected text has come. The later tests
// lower one limit at a time so that a handful of requests reaches it, and count exactly which
// request is refused. An ordinary client runs beside the raw one where a test must show that the
// server still works.
const Device kDevice{"front-device", "front-password"};

// Content-Length must be the exact byte count of the body: in a pipelined stream the next request
// begins right after it. Without `close` the connection stays open, as is the default in HTTP/1.1.
std::string post(const std::string& path, const std::string& body, bool close = false) {
  return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
         (close ? "Connection: close\r\n" : "") +
         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Nothing is percent-encoded, so ids and passwords passed here must not contain characters such as
// & or +.
std::string identity(const Device& device) {
  return "device_id=" + device.id + "&device_password=" + device.password;
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t found = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++found;
  }
  return found;
}

class FrontLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(client.registerDevice(kDevice).body, "false"); }

  InProcessServer server;
  GameClient client = server.client();
};

TEST_F(FrontLimitsTest, PipelinedRequestsAreAnsweredInTheirOrder) {
  RawConnection connection(server.port());
  std::string requests;
  for (int coins = 1; coins <= 5; ++coins) {
    requests += post("/putCoins.php", identity(kDevice) + "&coins=" + std::to_string(coins));
    requests += post("/getCoins.php", identity(kDevice) + "&device_type=and");
  }
  // The only request that asks for a close; the server hangs up after answering it, which ends the
  // wait below before its five seconds are over.
  requests += "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  ASSERT_TRUE(connection.send(requests));
  const auto received = connection.receiveUntilClosed(5s);
  EXPECT_TRUE(received.closedByServer);
  // Each read shows the write just before it, so the answers came in the requests' order.
  std::size_t at = 0;
  for (int coins = 1; coins <= 5; ++coins) {
    // The closing brace right after the verdict makes this match only the short answer to a write,
    // not the longer one to a read.
    at = received.text.find(R"({"error":"false"})", at);
    ASSERT_NE(at, std::string::npos) << received.text;
    // The search continues from the last match, so an answer that came too early is not found. The
    // comma closes the number: without it, 5 would also match the starting balance of 500.
    at = received.text.find(R"("coins":)" + std::to_string(coins) + ",", at);
    ASSERT_NE(at, std::string::npos) << "answer " << coins << " out of order: " << received.text;
  }
  EXPECT_NE(received.text.find("HTTP/1.1 204", at), std::string::npos);
  // Five writes, five reads and the ping.
  EXPECT_EQ(count(received.text, "HTTP/1.1 "), 11u);
}

TEST_F(FrontLimitsTest, ARequestFollowedByAHalfCloseIsAnswered) {
  RawConnection connection(server.port());
  ASSERT_TRUE(connection.send(post("/putCoins.php", identity(kDevice) + "&coins=4321")));
  // Ends only the sending side. The server sees the end of the input but must still answer the
  // complete request before it closes.
  connection.halfClose();
  const auto received = connection.receiveUntilClosed(5s);
  EXPECT_TRUE(received.closedByServer);
  EXPECT_EQ(received.text.rfind("HTTP/1.1 200", 0), 0u) << received.text;
  EXPECT_NE(received.text.find(R"({"error":"false"})"), std::string::npos);
  EXPECT_EQ(client.getCoins(kDevice).value("coins"), "4321");
}

TEST_F(FrontLimitsTest, HeadersPastTheirCapsAre431AndTheConnectionEnds) {
  const std::string start = "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  std::string manyLines = start;
  // 150 short lines, about 2 KB in all, so the request is small in bytes but long in lines.
  for (int i = 0; i < 150; ++i) {
    manyLines += "X-Line-" + std::to_string(i) + ": 1\r\n";
  }
  manyLines += "\r\n";
  RawConnection tooMany(server.port());
  tooMany.send(manyLines);
  const auto manyAnswer = tooMany.receiveUntilClosed(5s);
  EXPECT_EQ(manyAnswer.text.rfind("HTTP/1.1 431", 0), 0u) << manyAnswer.text.substr(0, 60);
  EXPECT_TRUE(manyAnswer.closedByServer);

  // Endless header lines: the server stops reading at the byte cap, answers and hangs up, while
  // the client is still sending.
  RawConnection endless(server.port());
  endless.send(start);
  const std::string line = "X-Filler: " + std::string(1000, 'f') + "\r\n";
  std::size_t sent = 0;
  // A failed send shows that the server has hung up. The 64 MiB bound ends the loop if it does
  // not.
  while (sent < 64 * 1024 * 1024 && endless.send(line)) {
    sent += line.size();
  }
  EXPECT_LT(sent, 64u * 1024 * 1024) << "the server kept taking header lines";
  const auto endlessAnswer = endless.receiveUntilClosed(5s);
  // Only the close is checked, not the text: closing a TCP connection with unread input can reset
  // it, and a reset may discard an answer still on its way.
  EXPECT_TRUE(endlessAnswer.closedByServer);
  EXPECT_TRUE(client.getCoins(kDevice).accepted()) << "the server still serves";
}

TEST_F(FrontLimitsTest, ATricklingClientIsCutAtTheWholeRequestDeadline) {
  // The deadline is half a second here; a byte every 100 ms would renew a per-read timeout forever.
  RawConnection trickle(server.port());
  const std::string request = post("/getCoins.php", identity(kDevice) + "&device_type=and");
  const auto start = std::chrono::steady_clock::now();
  bool cut = false;
  // The request is well over 100 bytes, so at one byte per 100 ms it would take more than ten
  // seconds to send. The cut shows either as a failed send or as a close seen while waiting.
  for (std::size_t i = 0; i < request.size() && !cut; ++i) {
    cut = !trickle.send(request.substr(i, 1));
    if (!cut) {
      cut = trickle.receiveUntilClosed(100ms).closedByServer;
    }
  }
  EXPECT_TRUE(cut);
  // Well above the half-second deadline, to allow for a slow machine, yet far below the time the
  // whole request would need.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

TEST(FrontConnectionCapTest, AnAddressHoldsNoMoreConnectionsThanItsCap) {
  ServerLimits limits = quickLimits();
  limits.maxConnectionsPerAddress = 4;
  limits.keepAliveTimeout = std::chrono::seconds(30);  // the held ones stay for the whole test
  InProcessServer server(limits);
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 4; ++i) {
    held.push_back(std::make_unique<RawConnection>(server.port()));
    ASSERT_TRUE(held.back()->send("GET /ping HTTP/1.1\r\nHost: x\r\n\r\n"));
  }
  // Answered, so all four are open and counted before the fifth comes.
  for (auto& connection : held) {
    EXPECT_NE(connection->receiveUntilSeen("204", 5s).text.find("204"), std::string::npos);
  }
  RawConnection over(server.port());
  over.send("GET /ping HTTP/1.1\r\nHost: x\r\n\r\n");
  const auto refused = over.receiveUntilClosed(5s);
  EXPECT_TRUE(refused.closedByServer);
  // The surplus connection is closed without any HTTP answer.
  EXPECT_EQ(refused.text, "");
  held.pop_back();
  // The freed place is taken again once the server has seen the close.
  bool served = false;
  // The server notices the close in its own time, so an attempt may still be refused. Fifty
  // attempts with 20 ms between them allow it at least a second.
  for (int attempt = 0; attempt < 50 && !served; ++attempt) {
    RawConnection again(server.port());
    again.send("GET /ping HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    served = again.receiveUntilClosed(5s).text.rfind("HTTP/1.1 204", 0) == 0;
    if (!served) {
      std::this_thread::sleep_for(20ms);
    }
  }
  EXPECT_TRUE(served);
}

TEST(AbuseLimitsTest, FloodsFromOneSourceAre429WithRetryAfterAndHonestDevicesPass) {
  ServerLimits limits = quickLimits();
  // In each pair the first number is the burst. Tokens come back too slowly to change the counts
  // below.
  limits.abuse.failedAuthPerAddress = {3, 0.01};
  limits.abuse.registrationsPerAddress = {4, 0.01};
  limits.abuse.adReportsPerUser = {2, 0.01};
  limits.abuse.adReportsPerAddress = {5, 0.01};
  InProcessServer server(limits);
  GameClient client = server.client();
  const Device honest{"honest-device", "honest-password"};
  // Takes the first of the four registration tokens, which leaves three for the loop below.
  ASSERT_EQ(client.registerDevice(honest).body, "false");
  const std::string honestId = client.getCoins(honest).value("user_id");
  ASSERT_TRUE(client.getCoins(honest).accepted());

  const auto expectLimited = [](const Answer& answer, const std::string& what) {
    EXPECT_EQ(answer.status, 429) << what;
    EXPECT_EQ(answer.body, "too many requests\n") << what;
  };
  // Registrations: three more fit the burst of four, the fifth is refused unhashed.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(client.registerDevice({"flood-" + std::to_string(i), "pw"}).body, "false");
  }
  expectLimited(client.registerDevice({"flood-x", "pw"}), "a fifth registration");

  // Wrong passwords: three refusals in the endpoint's form, then 429 for every identity check,
  // also of the honest device from the same address, until tokens come back.
  for (int i = 0; i < 3; ++i) {
    // The honest device's two earlier reads did not use up this burst of three, so only failed
    // checks spend a token.
    EXPECT_EQ(client.getCoins({honest.id, "wrong"}).value("error"), "true");
  }
  const Answer limited = client.getCoins({honest.id, "wrong"});
  expectLimited(limited, "a fourth wrong password");
  EXPECT_FALSE(limited.retryAfter.empty());
  // At least one second, so the client is not told to come back at once.
  EXPECT_GE(std::stoi(limited.retryAfter), 1);

  // Ad reports: two per user id, five per address.
  const auto report = [&](const std::string& userId) {
    return client.post("putAdAdv.php", {{"user_id", userId}, {"ad_type", "11"}, {"coins", "0"}});
  };
  EXPECT_TRUE(report(honestId).accepted());
  EXPECT_TRUE(report(honestId).accepted());
  // Refused for its user id, this report still uses up a token of the address: three reports here
  // and two with unknown ids make five, and the next one is the sixth.
  expectLimited(report(honestId), "a third report of one user id");
  EXPECT_EQ(report("NOSUCH1").value("error"), "true");
  EXPECT_EQ(report("NOSUCH2").value("error"), "true");
  expectLimited(report("NOSUCH3"), "a sixth report of one address");
  // Only the two accepted reports were stored.
  EXPECT_EQ(server.rowCount("ad_reports"), 2);
}

TEST(AbuseLimitsTest, AConnectionAnsweredTooManyRequestsIsReadAgainAfterAPause) {
  ServerLimits limits = quickLimits();
  limits.abuse.registrationsPerAddress = {1, 0.01};
  InProcessServer server(limits);
  RawConnection connection(server.port());
  std::string requests;
  for (int i = 0; i < 3; ++i) {
    // With a burst of one, the first registration is answered 200 and the other two 429.
    requests += post("/createDevice.php", identity({"paused-" + std::to_string(i), "pw"}));
  }
  requests += "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  const auto sent = std::chrono::steady_clock::now();
  ASSERT_TRUE(connection.send(requests));
  const auto received = connection.receiveUntilClosed(5s);
  const auto took = std::chrono::steady_clock::now() - sent;
  // Every request is still answered, in order, on the kept connection: only later.
  const auto first = received.text.find("HTTP/1.1 200");
  // Each search starts from the previous match, so the four answers must appear in this order.
  const auto refused = received.text.find("HTTP/1.1 429", first);
  const auto again = received.text.find("HTTP/1.1 429", refused + 1);
  const auto ping = received.text.find("HTTP/1.1 204", again);
  EXPECT_TRUE(first == 0 && refused != std::string::npos && again != std::string::npos &&
              ping != std::string::npos)
      << received.text;
  // The two refusals together must hold the connection back at least this long. A slow machine
  // only adds time, so the bound does not fail by chance.
  EXPECT_GE(took, 200ms);
}

TEST(MetricsTest, CountsRequestsRefusalsConnectionsAndCommitsInPrometheusText) {
  // Built by hand because this test needs the second address for metrics. The directory comes
  // first, so it outlives the store whose file it holds.
  TempDirectory directory;
  FakeClock clock;
  GameStore store(StoreAddress::sqliteFile(directory.path() / "game.db"), clock, GameStoreOptions{4, 1000});
  GameServer server(store, clock, quickLimits());
  // Port 0 lets the system choose a free port, and the call returns the chosen one.
  const auto port = server.bind("127.0.0.1", 0);
  const auto metricsPort = server.bindMetrics("127.0.0.1", 0);
  ASSERT_TRUE(port && metricsPort);
  // serve() keeps its thread until stop(), so it gets one of its own; the loop below holds back
  // the first request until the server is ready.
  std::thread serving([&] { server.serve(); });
  while (!server.isServing()) {
    std::this_thread::sleep_for(1ms);
  }
  GameClient client(*port);
  ASSERT_EQ(client.registerDevice(kDevice).body, "false");
  ASSERT_TRUE(client.putCoins(kDevice, 77).accepted());
  // This refusal travels with status 200 and the error in the body, so it counts both as a request
  // with status 200 and as a refusal.
  EXPECT_FALSE(client.getCoins({kDevice.id, "wrong"}).accepted());
  EXPECT_EQ(client.get("/nowhere").status, 404);
  // With the unknown path before it, this makes the two 404s counted under the endpoint name
  // `other`.
  EXPECT_EQ(client.get("/metrics").status, 404) << "metrics are not on the game's address";

  const Answer metrics = GameClient(*metricsPort).get("/metrics");
  EXPECT_EQ(metrics.status, 200);
  EXPECT_EQ(metrics.contentType, "text/plain; version=0.0.4");
  for (const char* line : {
           R"(pillowick_requests_total{endpoint="/createDevice.php",status="200"} 1)",
           R"(pillowick_requests_total{endpoint="/getCoins.php",status="200"} 1)",
           R"(pillowick_refusals_total{endpoint="/getCoins.php"} 1)",
           R"(pillowick_refusals_total{endpoint="/putCoins.php"} 0)",
           R"(pillowick_requests_total{endpoint="other",status="404"} 2)",
           R"(pillowick_request_duration_seconds_count{endpoint="/putCoins.php"} 1)",
           "pillowick_commit_batch_size_count 1",
           "pillowick_store_errors_total 0",
           "# TYPE pillowick_connections_open gauge",
       }) {
    EXPECT_NE(metrics.body.find(line), std::string::npos) << line << " in\n" << metrics.body;
  }
  // Stop comes before join, or join would wait without end. Both must come before the thread
  // object is destroyed, since destroying a joinable thread terminates the program.
  server.stop();
  serving.join();
}

TEST(TrustedProxyTest, OnlyATrustedBalancerNamesTheClientForTheLimitsPerAddress) {
  // `n` makes each device id new, so every call is a registration of its own. The request is
  // spelled out because post() has no place for the forwarding header.
  const auto registerVia = [](int port, const std::string& forwardedFor, int n) {
    RawConnection connection(port);
    const std::string body = "device_id=proxied-" + std::to_string(n) + "&device_password=pw";
    connection.send("POST /createDevice.php HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                    "X-Forwarded-For: " + forwardedFor +
                    "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\n\r\n" + body);
    const std::string text = connection.receiveUntilClosed(5s).text;
    // The status code: three characters after the nine of the version and its space.
    return text.substr(9, 3);
  };
  ServerLimits limits = quickLimits();
  limits.abuse.registrationsPerAddress = {2, 0.01};
  {
    limits.trustedProxies = {"127.0.0.1"};
    InProcessServer server(limits);
    // Two registrations for each client the balancer names; the spoofed first entry is not it.
    EXPECT_EQ(registerVia(server.port(), "10.9.9.9, 203.0.113.7", 1), "200");
    EXPECT_EQ(registerVia(server.port(), "10.9.9.9, 203.0.113.7", 2), "200");
    // A different first entry does not buy a new allowance: the last entry, the one the balancer
    // added, is the same as before, and its two registrations are spent.
    EXPECT_EQ(registerVia(server.port(), "10.9.9.8, 203.0.113.7", 3), "429");
    EXPECT_EQ(registerVia(server.port(), "203.0.113.8", 4), "200");
  }
  {
    limits.trustedProxies = {};
    // A new server, so the counts start again from nothing and the device numbers can be used
    // again.
    InProcessServer server(limits);
    // Untrusted, the header is the client's own word: every request counts for 127.0.0.1.
    EXPECT_EQ(registerVia(server.port(), "203.0.113.1", 1), "200");
    EXPECT_EQ(registerVia(server.port(), "203.0.113.2", 2), "200");
    // Three different names in the header, yet the third request is refused, because all three
    // came over the same loopback address.
    EXPECT_EQ(registerVia(server.port(), "203.0.113.3", 3), "429");
  }
}

}  // namespace
}  // namespace pillowick::server::testing
