// The device password: prefix, 8 characters of the device id from index 2, suffix.

#include "core/Methods.h"

#include <gtest/gtest.h>

namespace {

TEST(Methods, PasswordTakesEightCharactersFromIndexTwo)
{
    core::PasswordResult result = core::Methods::getRandomPassword("0123456789abcdef", "PreF", "SufX");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.password, "PreF23456789SufX");
    EXPECT_EQ(result.password.size(), 16u);
    // Calling again with the same arguments has to give the same password, so despite the method's
    // name nothing random may enter it.
    EXPECT_EQ(core::Methods::getRandomPassword("0123456789abcdef", "PreF", "SufX").password, result.password);
    // Ten characters is the shortest id that works: skipping "ab" leaves exactly the eight that
    // are needed, 34567890.
    EXPECT_EQ(core::Methods::getRandomPassword("ab34567890", "PreF", "SufX").password, "PreF34567890SufX");
}

TEST(Methods, ShortDeviceIdIsAnErrorThatNamesTheFix)
{
    // The lengths are 0, 3 and 9; the last is one short of the 2 + 8 characters needed, which pins
    // the boundary.
    for (const char* id : {"", "abc", "123456789"}) {
        core::PasswordResult result = core::Methods::getRandomPassword(id, "PreF", "SufX");
        EXPECT_FALSE(result.ok()) << id;
        EXPECT_TRUE(result.password.empty());
        EXPECT_NE(result.error.find("--device-id"), std::string::npos) << result.error;
    }
}

TEST(Methods, PrefixAndSuffixMustHaveFourCharactersAndStayOutOfTheError)
{
    // Six characters instead of four, and the message may not repeat the rejected text.
    core::PasswordResult result = core::Methods::getRandomPassword("0123456789abcdef", "secret", "SufX");
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error.find("secret"), std::string::npos);
}

} // namespace
