/*
 * Checks percent-encoding of single texts and the joining of form fields into one body.
 */
#include "platform/HttpClient.h"

#include <gtest/gtest.h>

namespace {

TEST(FormEncoding, UnreservedCharactersStayAndEverythingElseIsEscaped)
{
    EXPECT_EQ(platform::urlEncode("AZaz09-_.~"), "AZaz09-_.~");
    EXPECT_EQ(platform::urlEncode("a b&c=d+e"), "a%20b%26c%3Dd%2Be");
    EXPECT_EQ(platform::urlEncode("%/?#"), "%25%2F%3F%23");
    // Escaping works on bytes, so é gives two escapes and € three.
    EXPECT_EQ(platform::urlEncode("\xC3\xA9\xE2\x82\xAC"), "%C3%A9%E2%82%AC"); // é€
    // The length is passed because a plain literal would end at the zero byte.
    EXPECT_EQ(platform::urlEncode(std::string("a\0b", 3)), "a%00b");
    EXPECT_EQ(platform::urlEncode(""), "");
}

TEST(FormEncoding, FieldsKeepTheirOrder)
{
    platform::FormFields const form { { "device_id", "abc" }, { "paypal_email", "a+b@x.com" }, { "cash", "5" } };
    EXPECT_EQ(platform::encodeForm(form), "device_id=abc&paypal_email=a%2Bb%40x.com&cash=5");
    EXPECT_EQ(platform::encodeForm({ { "empty", "" } }), "empty=");
    EXPECT_EQ(platform::encodeForm({}), "");
}

} // namespace
