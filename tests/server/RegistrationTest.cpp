// createDevice.php and the password check that guards every authenticated endpoint.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "InProcessServer.h"

namespace pillowick::server::testing {
namespace {

const Device kDevice{"3f2a9c0d1e4b5a6c", "PwPx3f2a9c0dSfx1"};

// GoogleTest builds a new fixture for each test, so every test has its own server. The client is
// declared after the server because it is made from it.
class RegistrationTest : public ::testing::Test {
 protected:
  InProcessServer server;
  GameClient client = server.client();
};

TEST_F(RegistrationTest, NewDeviceGetsAnAccountWithTheStartBalance) {
  const Answer answer = client.registerDevice(kDevice);
  EXPECT_EQ(answer.status, 200);
  // The body "false" is the success answer of this endpoint. A refusal also has status 200 and
  // differs only in the body, so the tests compare the text.
  EXPECT_EQ(answer.body, "false");
  EXPECT_EQ(answer.contentType, "text/plain");

  const auto account = server.store().accounts().findByDevice(kDevice.id);
  ASSERT_TRUE(account);
  EXPECT_EQ(account->coins, 500);
  EXPECT_EQ(account->userId.size(), 7u);
}

// The balance is moved from 500 to 1234 first, so that a registration that started the account
// afresh would show, both in the coins and in the user id.
TEST_F(RegistrationTest, SamePasswordAgainIsAcceptedAndChangesNothing) {
  ASSERT_EQ(client.registerDevice(kDevice).body, "false");
  ASSERT_TRUE(client.putCoins(kDevice, 1234).accepted());
  const auto before = server.store().accounts().findByDevice(kDevice.id);

  EXPECT_EQ(client.registerDevice(kDevice).body, "false");
  const auto after = server.store().accounts().findByDevice(kDevice.id);
  EXPECT_EQ(after->userId, before->userId);
  EXPECT_EQ(after->coins, 1234);
}

// Knowing the device id is not enough: the second password is refused at registration and
// afterwards at getCoins, and the first one keeps working.
TEST_F(RegistrationTest, AnotherPasswordCannotTakeTheAccountOver) {
  ASSERT_EQ(client.registerDevice(kDevice).body, "false");
  const Device intruder{kDevice.id, "PwPxSomethingElse"};
  const Answer answer = client.registerDevice(intruder);
  EXPECT_EQ(answer.status, 200);
  EXPECT_NE(answer.body, "false");
  EXPECT_FALSE(client.getCoins(intruder).accepted());
  EXPECT_TRUE(client.getCoins(kDevice).accepted()) << "the owner keeps the account";
}

TEST_F(RegistrationTest, RacingRegistrationsOfOneDeviceMakeOneAccountAndOneOwner) {
  constexpr int kRacers = 12;
  // Sized before the threads start, so each one writes its own element and the vector never
  // reallocates under them.
  std::vector<std::string> bodies(kRacers);
  std::vector<std::thread> racers;
  for (int racer = 0; racer < kRacers; ++racer) {
    racers.emplace_back([&, racer] {
      // Half of them bring the owner's password, half another one of their own.
      const Device device{kDevice.id,
                          racer % 2 == 0 ? kDevice.password : "other-" + std::to_string(racer)};
      // Each thread makes its own client, so the requests run side by side and do not share a
      // connection object.
      bodies[racer] = server.client().registerDevice(device).body;
    });
  }
  for (auto& racer : racers) {
    racer.join();
  }
  EXPECT_EQ(server.rowCount("accounts"), 1);
  // Counting starts after all threads have been joined, when every answer is in. With 12 racers
  // there are two valid outcomes: the six even ones share kDevice's password and are all accepted,
  // or an odd one came first and is the only one accepted, as its password is unique.
  const int accepted = static_cast<int>(std::count(bodies.begin(), bodies.end(), "false"));
  const bool ownerWon = client.getCoins(kDevice).accepted();
  // Whoever registered first owns the account; everyone with the same password is accepted too.
  EXPECT_EQ(accepted, ownerWon ? kRacers / 2 : 1);
}

// A set keeps equal ids once, so a single repeated id among the 20 devices would make it smaller
// than 20.
TEST_F(RegistrationTest, EveryDeviceGetsItsOwnUserId) {
  std::set<std::string> ids;
  for (int i = 0; i < 20; ++i) {
    ids.insert(client.registerAndGetUserId({"device-" + std::to_string(i), "password"}));
  }
  EXPECT_EQ(ids.size(), 20u);
}

// Two devices register with the same password, and the column is read directly from the database.
// Equal hashes would collapse in the set, so a size of 2 shows that the salt differs by account.
TEST_F(RegistrationTest, ThePasswordIsStoredOnlyAsASaltedHash) {
  ASSERT_EQ(client.registerDevice(kDevice).body, "false");
  ASSERT_EQ(client.registerDevice({"other-device", kDevice.password}).body, "false");
  const auto connection = server.openConnection();
  auto statement = connection->prepare("SELECT password_hash FROM accounts");
  std::set<std::string> hashes;
  while (statement.step()) {
    const std::string stored = statement.text(0);
    EXPECT_EQ(stored.find(kDevice.password), std::string::npos) << stored;
    hashes.insert(stored);
  }
  EXPECT_EQ(hashes.size(), 2u) << "one password, two salts, two hashes";
}

TEST_F(RegistrationTest, OnlyTheOwnerCanReadTheStoreFiles) {
  if (server.storeAddress().kind != StoreKind::SqliteFile) {
    GTEST_SKIP() << "the store is no file; its database server keeps its own files";
  }
  // A registration writes to the store first, so that the write-ahead log exists next to the
  // database when the folder is listed.
  ASSERT_EQ(client.registerDevice(kDevice).body, "false");
  const auto folder = server.storeAddress().file.parent_path();
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    ++files;
    const auto permissions = entry.status().permissions();
    // No permission bit of the group or of others may be set on a file, not even for reading.
    EXPECT_EQ(permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none)
        << entry.path().filename() << " holds password hashes and payout accounts";
  }
  EXPECT_GE(files, 2) << "the database and its write-ahead log";
}

// A missing field and an empty one are treated alike. The lookup at the end shows that the cases
// that did name the device created no account for it either.
TEST_F(RegistrationTest, MissingOrEmptyIdentityIsRefused) {
  const httplib::Params cases[] = {
      {},
      {{"device_id", kDevice.id}},
      {{"device_password", kDevice.password}},
      {{"device_id", ""}, {"device_password", kDevice.password}},
      {{"device_id", kDevice.id}, {"device_password", ""}},
  };
  for (const auto& fields : cases) {
    const Answer answer = client.post("createDevice.php", fields);
    EXPECT_EQ(answer.status, 200);
    EXPECT_NE(answer.body, "false");
  }
  EXPECT_FALSE(server.store().accounts().findByDevice(kDevice.id));
}

// Each authenticated endpoint with fields it accepts for a registered, well-funded device.
struct AuthenticatedCall {
  const char* endpoint;
  httplib::Params fields;
};

class PasswordCheckTest : public RegistrationTest {
 protected:
  // The order matters: the device must exist before its coins can be set, and the friend's user id
  // must be known before calls() puts it into the gift request. 200000 coins are enough for the $1
  // payout, which costs 100000.
  void SetUp() override {
    ASSERT_EQ(client.registerDevice(kDevice).body, "false");
    friendUserId = client.registerAndGetUserId({"friend-device", "friend-password"});
    ASSERT_TRUE(client.putCoins(kDevice, 200000).accepted());
  }

  std::vector<AuthenticatedCall> calls() const {
    return {
        {"getCoins.php", {{"device_type", "and"}}},
        {"putCoins.php", {{"coins", "200000"}}},
        {"putRedeemRequest.php",
         {{"paypal_email", "me@example.com"},
          {"exchange_rate", "100"},
          {"coins", "100000"},
          {"payment_method", "1"},
          {"cash", "1"}}},
        {"putGiftFriend.php", {{"friend_id", friendUserId}}},
        {"putPlaytime.php", {{"play_time", "30"}}},
        {"putOldReward.php", {}},
        {"putReview.php", {{"coins", "100000"}, {"user_id", ""}}},
    };
  }

  std::string friendUserId;
};

// Different answers would let a caller find out which device ids are registered. So a wrong
// password, one with a letter added, one cut short, an unknown device and a missing password must
// all give the same body, checked separately for each endpoint.
TEST_F(PasswordCheckTest, WrongMissingOrUnknownIdentityIsOneAndTheSameRefusal) {
  const Device strangers[] = {
      {kDevice.id, "PwPxWrongWrong00"},
      {kDevice.id, kDevice.password + "x"},
      {kDevice.id, kDevice.password.substr(0, 15)},
      {"unknown-device", kDevice.password},
  };
  for (const auto& call : calls()) {
    std::set<std::string> bodies;
    for (const Device& stranger : strangers) {
      const Answer answer = client.post(call.endpoint, withIdentity(stranger, call.fields));
      EXPECT_EQ(answer.status, 200) << call.endpoint;
      EXPECT_NE(answer.value("error"), "false") << call.endpoint << " let " << stranger.id << " in";
      bodies.insert(answer.body);
    }
    // Built without withIdentity, so that the password field is absent and not merely wrong.
    httplib::Params noPassword = call.fields;
    noPassword.emplace("device_id", kDevice.id);
    bodies.insert(client.post(call.endpoint, noPassword).body);
    EXPECT_EQ(bodies.size(), 1u) << call.endpoint << " tells the refusals apart";
  }
  // The refusals must also come before any effect: the refused calls carried fields that the
  // endpoints accept from the owner, yet the account still has its coins and no payout, gift,
  // review or reward.
  const auto account = server.store().accounts().findByDevice(kDevice.id);
  EXPECT_EQ(account->coins, 200000);
  EXPECT_EQ(account->redeem, 0);
  EXPECT_FALSE(account->giftUsed);
  EXPECT_FALSE(account->reviewed);
  EXPECT_FALSE(account->lastHourlyReward);
}

// The counterpart of the test above: it shows that the same fields pass with the right password,
// so the refusals there come from the identity. The calls run one after another on one account, so
// a new entry in calls() must still be acceptable after those before it.
TEST_F(PasswordCheckTest, TheRightPasswordIsAcceptedByEveryEndpoint) {
  for (const auto& call : calls()) {
    const Answer answer = client.post(call.endpoint, withIdentity(kDevice, call.fields));
    EXPECT_TRUE(answer.accepted()) << call.endpoint << ": " << answer.body;
  }
}

}  // namespace
}  // namespace pillowick::server::testing
