// The balance revision and the write id of putCoins.php: a write computed from a balance that changed
// since is refused, a write that arrives twice is applied once, every cause of a change of the coins
// bumps the revision, and a write without the two fields is applied as it is.
#include <gtest/gtest.h>

#include "InProcessServer.h"
#include "server/AdminConsole.h"
#include "server/SqliteConnection.h"

namespace pillowick::server::testing {
namespace {

// The tests play a client that sends putCoins.php with a chosen revision and write id, then read
// the account back to see what moved. A write is accepted when its revision equals the account's
// current one, or when its id is that of a write already applied. Gifts, payouts and bans are
// mixed in to show which of them make an earlier read stale. The last test goes below HTTP and
// opens a hand-made database file with the store itself.
const Device kPlayer{"5a6b7c8d9e0f1a2b", "PwPx6b7c8d9eSfx1"};
const Device kFriend{"f0e1d2c3b4a59687", "PwPxe1d2c3b4Sfx1"};

class BalanceRevisionTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(client.registerDevice(kPlayer).body, "false"); }

  // An empty `revision` or `writeId` leaves that field out of the request altogether; it does not
  // send an empty field.
  Answer write(std::int64_t coins, std::string revision, std::string writeId) {
    httplib::Params fields{{"coins", std::to_string(coins)}};
    if (!revision.empty()) {
      fields.emplace("coins_rev", revision);
    }
    if (!writeId.empty()) {
      fields.emplace("write_id", writeId);
    }
    return client.post("putCoins.php", withIdentity(kPlayer, fields));
  }
  // Each call is a new request, so it shows the account as it is at that moment. Reading does not
  // move the revision.
  std::string revision() { return client.getCoins(kPlayer).value("coins_rev"); }
  std::string coins() { return client.getCoins(kPlayer).value("coins"); }

  InProcessServer server;
  GameClient client = server.client();
  std::ostringstream out;
  std::ostringstream err;
  // Works directly on the server's store and writes to the two streams, so it must be declared
  // after all three.
  AdminConsole admin{server.store(), out, err};
};

TEST_F(BalanceRevisionTest, ANewAccountIsAtRevisionZeroWithNoWriteAndEachWriteMovesItOn) {
  const Answer fresh = client.getCoins(kPlayer);
  EXPECT_TRUE(fresh.json()["coins_rev"].is_number()) << fresh.body;
  EXPECT_EQ(fresh.value("coins_rev"), "0");
  EXPECT_TRUE(fresh.json()["write_id"].is_string()) << fresh.body;
  EXPECT_EQ(fresh.value("write_id"), "");

  EXPECT_TRUE(write(540, "0", "w-1").accepted());
  const Answer after = client.getCoins(kPlayer);
  EXPECT_EQ(after.value("coins"), "540");
  EXPECT_EQ(after.value("coins_rev"), "1");
  EXPECT_EQ(after.value("write_id"), "w-1");

  // The same balance again is still a write of its own; one without fields as well.
  EXPECT_TRUE(write(540, "1", "w-2").accepted());
  // Sent without the two fields, this write is still counted: three writes bring the revision from
  // 0 to 3. It also leaves the stored write id empty, so w-2 is not reported for a balance it did
  // not set.
  EXPECT_TRUE(client.putCoins(kPlayer, 600).accepted());
  EXPECT_EQ(revision(), "3");
  EXPECT_EQ(client.getCoins(kPlayer).value("write_id"), "");
}

TEST_F(BalanceRevisionTest, AWriteFromAnOlderRevisionIsRefusedAndChangesNothing) {
  ASSERT_TRUE(write(540, "0", "w-new").accepted());
  // Both writes start from revision 0. The first moved the account to 1, so the second was
  // computed from a balance that no longer stands.
  const Answer late = write(520, "0", "w-late");
  EXPECT_FALSE(late.accepted());
  EXPECT_EQ(late.value("error"), "true");
  EXPECT_EQ(late.value("message"), "balance changed");
  EXPECT_EQ(coins(), "540");
  EXPECT_EQ(revision(), "1");
  EXPECT_EQ(client.getCoins(kPlayer).value("write_id"), "w-new");
  // The account is at 1 and the write claims 7. The revision has to be equal; being newer is no
  // better than being older.
  EXPECT_FALSE(write(999, "7", "w-ahead").accepted()) << "a revision ahead of the account's";
}

TEST_F(BalanceRevisionTest, AReplayedWriteIsAcceptedAndNotAppliedAgain) {
  ASSERT_TRUE(write(540, "0", "w-1").accepted());
  // The revision sent is 0 while the account is at 1, so the id has to win over the revision
  // check. Otherwise a game that missed the first answer and sent again would be told its write
  // failed.
  const Answer replay = write(540, "0", "w-1");
  EXPECT_TRUE(replay.accepted()) << replay.body;
  EXPECT_EQ(revision(), "1");
  // Replayed after the balance moved on by a gift: still nothing changes.
  const Device& sender = kFriend;
  ASSERT_EQ(client.registerDevice(sender).body, "false");
  ASSERT_TRUE(client
                  .post("putGiftFriend.php",
                        withIdentity(sender, {{"friend_id", client.getCoins(kPlayer).value("user_id")}}))
                  .accepted());
  // The gift adds 1000 to the 540 and moves the revision to 2.
  EXPECT_EQ(coins(), "1540");
  // Applied again, this would set the balance back to 540 and wipe out the gift.
  EXPECT_TRUE(write(540, "0", "w-1").accepted());
  EXPECT_EQ(coins(), "1540");
  EXPECT_EQ(revision(), "2");
}

TEST_F(BalanceRevisionTest, GiftsAndPayoutApprovalsMoveTheRevisionARefusalDoesNot) {
  // The balance runs 300000, then 301000 with the gift, then 201000 once the payout of 100000 is
  // approved. The revision goes 1, 2, 3 along with it.
  ASSERT_TRUE(write(300000, "0", "w-1").accepted());
  ASSERT_EQ(client.registerDevice(kFriend).body, "false");
  ASSERT_TRUE(client
                  .post("putGiftFriend.php",
                        withIdentity(kFriend, {{"friend_id", client.getCoins(kPlayer).value("user_id")}}))
                  .accepted());
  EXPECT_EQ(revision(), "2");
  EXPECT_EQ(client.getCoins(kFriend).value("coins_rev"), "0") << "the sender's coins did not change";

  const httplib::Params payout{{"paypal_email", "player@example.com"}, {"exchange_rate", "100"},
                               {"coins", "100000"},                    {"payment_method", "1"},
                               {"cash", "1"}};
  ASSERT_TRUE(client.post("putRedeemRequest.php", withIdentity(kPlayer, payout)).accepted());
  EXPECT_EQ(revision(), "2") << "a pending payout deducts nothing yet";
  // Payouts are numbered from 1 in a new store, so this is the request just made and the next one
  // is 2.
  ASSERT_EQ(admin.approvePayout(1), 0) << err.str();
  EXPECT_EQ(coins(), "201000");
  EXPECT_EQ(revision(), "3");
  // It carries the 301000 from before the deduction; accepting it would give the paid-out coins
  // back.
  EXPECT_FALSE(write(301000, "2", "w-stale").accepted()) << "a write from before the approval";

  ASSERT_TRUE(client.post("putRedeemRequest.php", withIdentity(kPlayer, payout)).accepted());
  ASSERT_EQ(admin.refusePayout(2), 0) << err.str();
  EXPECT_EQ(revision(), "3");
  ASSERT_EQ(admin.setBanned(kPlayer.id, true), 0);
  EXPECT_EQ(revision(), "3");
  // Revision 3 is the current one, so only the ban can refuse this write.
  EXPECT_FALSE(write(1, "3", "w-banned").accepted());
  EXPECT_EQ(coins(), "201000");
  ASSERT_EQ(admin.setBanned(kPlayer.id, false), 0);
  EXPECT_TRUE(write(201040, "3", "w-3").accepted());

  // Empties the stream so that the account's JSON is the only text left to parse.
  out.str("");
  ASSERT_EQ(admin.showAccount(kPlayer.id), 0);
  const nlohmann::json account = nlohmann::json::parse(out.str());
  EXPECT_EQ(account["coins_rev"], 4);
  EXPECT_EQ(account["write_id"], "w-3");
}

TEST_F(BalanceRevisionTest, MalformedRevisionsAndWriteIdsAreRefused) {
  // The rows with a bad write id carry revision 0, which is current until the last row, so the id
  // is the only reason to refuse them. Only the last row is applied, which leaves the revision at
  // 1.
  const struct {
    const char* revision;
    const char* writeId;
    bool accepted;
  } cases[] = {
      {"-1", "w", false},     {"1.5", "w", false},  {"x", "w", false},
      {"0", "", false},       {"0", "a b", false},  {"0", "a/b", false},
      {"0", "é", false},      {"0", "w;1", false},
      {"0", "Az09_-", true},
  };
  for (const auto& c : cases) {
    // Posted directly because write() would drop the empty write id that one row has to send.
    const Answer answer = client.post(
        "putCoins.php", withIdentity(kPlayer, {{"coins", "700"},
                                               {"coins_rev", c.revision},
                                               {"write_id", c.writeId}}));
    EXPECT_EQ(answer.accepted(), c.accepted) << c.revision << " / " << c.writeId << ": " << answer.body;
  }
  EXPECT_EQ(revision(), "1");
  const std::string longest(64, 'a');
  EXPECT_TRUE(write(710, "1", longest).accepted());
  // 65 characters, one over the limit. Revision 2 is current here, so the length alone is refused
  // and the balance stays 710.
  EXPECT_FALSE(write(720, "2", longest + "a").accepted());
  EXPECT_EQ(coins(), "710");
}

// A database of the first schema (no revisions yet) opens with every account at revision 0.
TEST(BalanceRevisionSchema, AnOlderDatabaseGainsRevisionsAndKeepsItsAccounts) {
  TempDirectory directory;
  const auto file = directory.path() / "old.db";
  {
    // Lives only in this block, so the connection is closed before the store opens the same file.
    SqliteConnection old(file);
    old.execute(
        "PRAGMA journal_mode = WAL;"
        "CREATE TABLE accounts (id INTEGER PRIMARY KEY, device_id TEXT NOT NULL UNIQUE, "
        "password_hash TEXT NOT NULL, user_id TEXT NOT NULL UNIQUE, coins INTEGER NOT NULL, "
        "redeem INTEGER NOT NULL DEFAULT 0, banned INTEGER NOT NULL DEFAULT 0, "
        "last_hourly_reward INTEGER, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL);"
        "INSERT INTO accounts (device_id, password_hash, user_id, coins, created_at, updated_at) "
        "VALUES ('old-device', 'x', 'OLD1234', 777, 0, 0);"
        "PRAGMA user_version = 1;");
  }
  FakeClock clock;
  GameStore store(StoreAddress::sqliteFile(file), clock, GameStoreOptions{1, 1});
  auto account = store.accounts().findByDevice("old-device");
  ASSERT_TRUE(account);
  EXPECT_EQ(account->coins, 777);
  EXPECT_EQ(account->coinsRevision, 0);
  EXPECT_EQ(account->lastWriteId, "");
  // The fields are coins, revision and write id. The first write moves the old account from 0 to
  // 1, so the second, also from 0, is refused.
  EXPECT_EQ(store.accounts().writeCoins(account->id, {800, 0, "w-1"}), Refusal::None);
  EXPECT_EQ(store.accounts().writeCoins(account->id, {900, 0, "w-2"}), Refusal::BalanceChanged);
  EXPECT_EQ(store.accounts().findByDevice("old-device")->coinsRevision, 1);
}

}  // namespace
}  // namespace pillowick::server::testing
