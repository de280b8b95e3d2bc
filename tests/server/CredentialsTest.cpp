// The stored form of device passwords, the cache of verified ones, and the shape of user ids.
#include <gtest/gtest.h>

#include <set>

#include "server/CredentialCache.h"
#include "server/PasswordHasher.h"
#include "server/UserIdGenerator.h"

namespace pillowick::server {
namespace {

// Hashes, cache entries and user ids are checked on the classes themselves, without a server. A
// stored hash is text that carries its own iteration count, and the cache ties a verified password
// to that exact text. The low count here keeps the key derivation quick.
constexpr int kQuickIterations = 1000;

TEST(PasswordHasher, KeepsASaltedHashAndNeverThePassword) {
  const PasswordHasher hasher(kQuickIterations);
  const std::string first = hasher.hash("Pw4xDevice123456");
  const std::string second = hasher.hash("Pw4xDevice123456");
  EXPECT_NE(first, second) << "two hashes of one password must differ by their salt";
  EXPECT_EQ(first.find("Pw4xDevice123456"), std::string::npos);
  // rfind with position 0 can match only at the start, so this tests for a prefix: the scheme,
  // then the iteration count.
  EXPECT_EQ(first.rfind("pbkdf2-sha256$1000$", 0), 0u) << first;
  EXPECT_TRUE(hasher.verify("Pw4xDevice123456", first));
  EXPECT_TRUE(hasher.verify("Pw4xDevice123456", second));
}

TEST(PasswordHasher, RefusesOtherPasswordsAndDamagedHashes) {
  const PasswordHasher hasher(kQuickIterations);
  const std::string stored = hasher.hash("right");
  for (const char* wrong : {"Right", "righ", "right ", "", "wrong"}) {
    EXPECT_FALSE(hasher.verify(wrong, stored)) << wrong;
  }
  // Covers missing fields, another scheme, a count that is no number or overflows 32 bits, and
  // digits that are not hex. Each has to yield false; an exception would fail the test.
  for (const char* damaged :
       {"", "right", "pbkdf2-sha256$1000$00$", "md5$1000$00$00", "pbkdf2-sha256$x$00$00",
        "pbkdf2-sha256$99999999999$0011$0011", "pbkdf2-sha256$1000$zz$zz"}) {
    EXPECT_FALSE(hasher.verify("right", damaged)) << damaged;
  }
}

TEST(PasswordHasher, ChecksHashesMadeWithAnotherWorkFactor) {
  // Verification must use the 500 iterations recorded in the hash, not the 1000 of the hasher
  // doing the check. Otherwise changing the work factor would lock out existing devices.
  const std::string older = PasswordHasher(500).hash("device-pass");
  EXPECT_TRUE(PasswordHasher(kQuickIterations).verify("device-pass", older));
}

TEST(CredentialCache, MatchesOnlyTheSameDeviceHashAndPassword) {
  CredentialCache cache;
  cache.remember("device-1", "hash-A", "secret");
  EXPECT_TRUE(cache.holds("device-1", "hash-A", "secret"));
  EXPECT_FALSE(cache.holds("device-1", "hash-A", "Secret"));
  EXPECT_FALSE(cache.holds("device-1", "hash-B", "secret")) << "a changed stored hash";
  EXPECT_FALSE(cache.holds("device-2", "hash-A", "secret"));
}

TEST(CredentialCache, StaysWithinItsCapacity) {
  CredentialCache cache(2);
  cache.remember("a", "h", "p");
  cache.remember("b", "h", "p");
  // A third entry in a cache for two: the newest must be kept and the first one gone.
  cache.remember("c", "h", "p");
  EXPECT_TRUE(cache.holds("c", "h", "p"));
  EXPECT_FALSE(cache.holds("a", "h", "p"));
}

TEST(UserIdGenerator, DrawsShortIdsWithoutLookAlikes) {
  const UserIdGenerator generator;
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::string id = generator.next();
    ASSERT_EQ(id.size(), UserIdGenerator::kLength);
    EXPECT_EQ(id.find_first_not_of(UserIdGenerator::kAlphabet), std::string::npos) << id;
    seen.insert(id);
  }
  // Draws are random and may repeat; up to four repeats in 2000 are tolerated.
  EXPECT_GT(seen.size(), 1995u);
  for (const char lookAlike : std::string("0O1IL")) {
    EXPECT_EQ(UserIdGenerator::kAlphabet.find(lookAlike), std::string::npos) << lookAlike;
  }
}

TEST(UserIdGenerator, NormalisesWhatAPlayerTypes) {
  // Blanks at both ends are removed and letters raised to capitals, the form in which ids are
  // drawn.
  EXPECT_EQ(UserIdGenerator::normalise("  k7rm2qx \t"), "K7RM2QX");
  EXPECT_EQ(UserIdGenerator::normalise("K7RM2QX"), "K7RM2QX");
  EXPECT_EQ(UserIdGenerator::normalise("   "), "");
}

}  // namespace
}  // namespace pillowick::server
