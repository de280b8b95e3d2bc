/*
 * Checks how a JSON object from the server is read as text by key, and how such text is then
 * turned into numbers. Values of every JSON type go through text(), so a number reads the same
 * whether it was sent bare or quoted. A body that is not one whole object gives no answer, and
 * parseInt and parseFloat give no value unless the whole text is a number in range.
 */
#include "platform/JsonAnswer.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using platform::JsonAnswer;

JsonAnswer parsed(std::string_view body)
{
    auto answer = JsonAnswer::parse(body);
    EXPECT_TRUE(answer) << body;
    // The failed expectation above does not stop the test, so an empty object stands in and later
    // reads give empty text instead of touching an empty optional.
    return answer.value_or(*JsonAnswer::parse("{}"));
}

TEST(JsonAnswer, NumbersAndStringsReadAlike)
{
    EXPECT_EQ(parsed(R"({"coins":1200})").text("coins"), "1200");
    EXPECT_EQ(parsed(R"({"coins":"1200"})").text("coins"), "1200");
    EXPECT_EQ(parsed(R"({"coins":-7})").text("coins"), "-7");
    // The largest unsigned 64-bit value, 2^64 - 1; reading it through a double or a signed integer
    // would change its digits.
    EXPECT_EQ(parsed(R"({"big":18446744073709551615})").text("big"), "18446744073709551615");
}

TEST(JsonAnswer, DecimalsReadInPlainNotation)
{
    struct Case {
        char const* body;
        char const* text;
    };
    // The notation sent does not matter: 2e-5 and 0.00002 give the same text, and 100000.0 loses
    // its fraction.
    Case const cases[] = {
        { R"({"v":0.00002})", "0.00002" },
        { R"({"v":2e-5})", "0.00002" },
        { R"({"v":100000.0})", "100000" },
        { R"({"v":1e5})", "100000" },
        { R"({"v":0.1})", "0.1" },
        { R"({"v":-1.5})", "-1.5" },
        { R"({"v":123456789.125})", "123456789.125" },
        { R"({"v":0.0})", "0" },
    };
    for (auto const& [body, text] : cases)
        EXPECT_EQ(parsed(body).text("v"), text) << body;
}

TEST(JsonAnswer, BooleansNullAndAbsentKeys)
{
    auto const answer = parsed(R"({"error":false,"ok":true,"nothing":null,"name":"false"})");
    EXPECT_EQ(answer.text("error"), "False"); // not the accepting verdict "false"
    EXPECT_EQ(answer.text("ok"), "True");
    EXPECT_EQ(answer.text("nothing"), "");
    EXPECT_EQ(answer.text("name"), "false");
    EXPECT_EQ(answer.text("absent"), "");
    // Null and absent both read as empty text; only has() tells them apart.
    EXPECT_TRUE(answer.has("nothing"));
    EXPECT_FALSE(answer.has("absent"));
}

TEST(JsonAnswer, NestedValuesReadAsTheirJson)
{
    auto const answer = parsed(R"({"list":[1,"a"],"obj":{"k":2}})");
    // Strings inside a nested value keep their quotes, unlike a string read directly by its key.
    EXPECT_EQ(answer.text("list"), R"([1,"a"])");
    EXPECT_EQ(answer.text("obj"), R"({"k":2})");
}

TEST(JsonAnswer, StringsKeepTheirCharacters)
{
    auto const answer = parsed(R"({"name":"J\u00fcrgen \"J\"","date":"2023-12-12 12:12:12","empty":""})");
    EXPECT_EQ(answer.text("name"), "J\xC3\xBCrgen \"J\"");
    EXPECT_EQ(answer.text("date"), "2023-12-12 12:12:12");
    EXPECT_TRUE(answer.has("empty"));
}

TEST(JsonAnswer, BodiesThatAreNotAnObjectAreErrors)
{
    // Valid JSON is not enough: false, 42 and null are refused for not being objects, and "{}
    // trailing" for the text after one.
    for (char const* body : { "<html><body>502 Bad Gateway</body></html>", "false", "[1,2]", R"("text")", "42", "",
             "{\"coins\":1200", "{} trailing", "null" })
        EXPECT_FALSE(JsonAnswer::parse(body)) << body;
}

TEST(JsonAnswer, SurroundingWhitespaceIsFine)
{
    EXPECT_EQ(parsed(" \r\n{\"error\":\"false\"}\n").text("error"), "false");
}

TEST(ParseInt, AcceptsOnlyWhole32BitNumbers)
{
    EXPECT_EQ(platform::parseInt("1200"), 1200);
    EXPECT_EQ(platform::parseInt("-1"), -1);
    EXPECT_EQ(platform::parseInt("+5"), 5);
    EXPECT_EQ(platform::parseInt(" 42 "), 42);
    EXPECT_EQ(platform::parseInt("007"), 7);
    EXPECT_EQ(platform::parseInt("2147483647"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so negating it would use a
    // wider type.
    EXPECT_EQ(platform::parseInt("-2147483648"), -2147483647 - 1);
    // Spaces may surround a number but not split it, one sign is the limit, and digits outside
    // ASCII do not count.
    for (char const* bad : { "", " ", "-", "+", "2147483648", "-2147483649", "99999999999999999999", "12a", "1.0", "1e3",
             "0x10", "True", "1 2", "--1", "١٢" })
        EXPECT_FALSE(platform::parseInt(bad)) << bad;
}

TEST(ParseFloat, AcceptsCultureIndependentDecimals)
{
    EXPECT_EQ(platform::parseFloat("0.00002"), 0.00002f);
    EXPECT_EQ(platform::parseFloat("100000"), 100000.0f);
    EXPECT_EQ(platform::parseFloat("-1.5"), -1.5f);
    EXPECT_EQ(platform::parseFloat("+2.5"), 2.5f);
    EXPECT_EQ(platform::parseFloat("1e-5"), 0.00001f);
    EXPECT_EQ(platform::parseFloat(".5"), 0.5f);
    EXPECT_EQ(platform::parseFloat(" 3 "), 3.0f);
    // A decimal comma, hexadecimal and values beyond float range such as 1e99 are refused, and so
    // is "Infinity", although floatText writes it.
    for (char const* bad : { "", "abc", "1,5", "1.2.3", "nan", "inf", "Infinity", "0x1p3", "1e", "5 dollars", "-", "1e99" })
        EXPECT_FALSE(platform::parseFloat(bad)) << bad;
}

} // namespace
