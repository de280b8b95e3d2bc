// The operator commands of the command line: operators of the web console, coin corrections, and
// the audit entries they leave, through the same AdminConsole the binary runs.
#include <gtest/gtest.h>

#include <sstream>

#include "InProcessServer.h"
#include "server/AdminConsole.h"
#include "server/PasswordPrompt.h"

namespace pillowick::server::testing {
namespace {

const Device kPlayer{"0f1e2d3c4b5a6978", "PwPx0f1e2d3cSfx1"};

class OperatorCommandsTest : public ::testing::Test {
 protected:
  // Both streams are emptied first, so a check on out or err after a call sees the text of that
  // one command. The result is the command's exit status: 0 when it did its work, 1 when it
  // refused.
  int run(const std::function<int(AdminConsole&)>& command) {
    out.str("");
    err.str("");
    return command(admin);
  }

  InProcessServer server;
  GameClient client = server.client();
  std::ostringstream out;
  std::ostringstream err;
  // Declared last because members are built in declaration order, and the console is constructed
  // from the server's store and both streams.
  AdminConsole admin{server.store(), out, err};
};

TEST_F(OperatorCommandsTest, OperatorsAreAddedListedAndRemovedWithTheirPasswordsHashed) {
  EXPECT_EQ(run([](AdminConsole& a) { return a.addOperator("alice", "long enough"); }), 0);
  EXPECT_EQ(out.str(), "{\"operator\":\"alice\",\"state\":\"added\"}\n");
  // A second add under the same name must fail without replacing the password; the verify call
  // below still expects the first one.
  EXPECT_EQ(run([](AdminConsole& a) { return a.addOperator("alice", "another one"); }), 1);
  EXPECT_NE(err.str().find("already an operator"), std::string::npos);
  EXPECT_EQ(run([](AdminConsole& a) { return a.addOperator("bob", "short"); }), 1);
  EXPECT_EQ(run([](AdminConsole& a) { return a.addOperator("<bob>", "long enough"); }), 1);
  EXPECT_EQ(run([](AdminConsole& a) { return a.listOperators(); }), 0);
  EXPECT_NE(out.str().find("\"operator\":\"alice\""), std::string::npos);
  // The listing may show neither the password nor its hash, whose stored form contains "pbkdf2".
  EXPECT_EQ(out.str().find("long enough"), std::string::npos);
  EXPECT_EQ(out.str().find("pbkdf2"), std::string::npos);

  EXPECT_TRUE(server.store().operators().verify("alice", "long enough"));
  EXPECT_FALSE(server.store().operators().verify("alice", "long enougH"));
  EXPECT_EQ(run([](AdminConsole& a) { return a.removeOperator("alice"); }), 0);
  EXPECT_FALSE(server.store().operators().verify("alice", "long enough"));
  EXPECT_EQ(run([](AdminConsole& a) { return a.removeOperator("alice"); }), 1);

  // Entries come newest first. Of the six attempts to add or remove an operator two succeeded, and
  // just those two are recorded; refusals and the listing leave no entry.
  const auto audit = server.store().audit().recent(10);
  ASSERT_EQ(audit.size(), 2u);
  EXPECT_EQ(audit[0].action, "remove operator");
  EXPECT_EQ(audit[1].action, "add operator");
  EXPECT_EQ(audit[1].operatorName, kCommandLineOperator);
}

// The line ending is stripped whether it is \n or \r\n, since a leftover \r would become part of
// the password. Input that ends before any line gives no password at all, not an empty one.
TEST_F(OperatorCommandsTest, APipedPasswordIsItsFirstLine) {
  std::istringstream piped("secret words here\r\nnext line\n");
  std::ostringstream prompts;
  EXPECT_EQ(readNewPassword(piped, prompts), "secret words here");
  std::istringstream empty;
  EXPECT_FALSE(readNewPassword(empty, prompts));
}

// The start balance of 500 plus 250 gives 750, and the revision goes from 0 to 1. A correction of
// -751 would leave -1 coins, so it is refused, as are a zero amount and an unknown device.
TEST_F(OperatorCommandsTest, ACorrectionFromTheCommandLineIsAuditedAndBumpsTheRevision) {
  ASSERT_EQ(client.registerDevice(kPlayer).body, "false");
  EXPECT_EQ(run([](AdminConsole& a) { return a.correctCoins(kPlayer.id, 250, "goodwill"); }), 0);
  EXPECT_NE(out.str().find("\"coins\":750"), std::string::npos);
  EXPECT_NE(out.str().find("\"coins_rev\":1"), std::string::npos);
  EXPECT_EQ(run([](AdminConsole& a) { return a.correctCoins(kPlayer.id, -751, "too much"); }), 1);
  EXPECT_EQ(run([](AdminConsole& a) { return a.correctCoins(kPlayer.id, 0, "nothing"); }), 1);
  EXPECT_EQ(run([](AdminConsole& a) { return a.correctCoins("unknown", 5, "who"); }), 1);
  // The balance is read back through the game's own endpoint, which shows that the three refused
  // corrections changed nothing.
  EXPECT_EQ(client.getCoins(kPlayer).value("coins"), "750");
  const auto audit = server.store().audit().recent(10);
  ASSERT_EQ(audit.size(), 1u);
  EXPECT_EQ(audit[0].action, "correct coins +250: goodwill");
  EXPECT_EQ(audit[0].before, "coins 500 (revision 0)");
  EXPECT_EQ(audit[0].after, "coins 750 (revision 1)");
  // The coin history is looked up by the account's id, not by the device id the command takes.
  const auto changes = server.store().accounts().recentCoinChanges(
      server.store().accounts().findByDevice(kPlayer.id)->id);
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes[0].revision, 1);
  EXPECT_EQ(changes[0].coinsBefore, 500);
  EXPECT_EQ(changes[0].coinsAfter, 750);
}

}  // namespace
}  // namespace pillowick::server::testing
