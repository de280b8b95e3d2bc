// Number text on the wire: decimals never in exponent form, parsers that take one number only.
#include <gtest/gtest.h>

#include <limits>

#include "server/NumberText.h"

namespace pillowick::server {
namespace {

// Each row is checked both ways: the value must print as exactly this text, and the text must
// parse back to the value. 0.1 + 0.2 needs all 17 digits, because "0.3" would read back as a
// different double.
TEST(PlainDecimal, IsTheShortestRoundTripTextWithoutExponent) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.00002, "0.00002"},
      {0.00001, "0.00001"},
      {0.0000123, "0.0000123"},
      {1e-10, "0.0000000001"},
      {5.0, "5"},
      {1.5, "1.5"},
      {100000.0, "100000"},
      {123000.0, "123000"},
      {1e21, "1000000000000000000000"},
      {-0.25, "-0.25"},
      {0.1 + 0.2, "0.30000000000000004"},
      {-0.0, "0"},
      {0.0, "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plainDecimal(c.value), c.text) << c.text;
    // Negative zero is written without its sign, so what comes back is plain 0.0.
    EXPECT_EQ(parseDecimal(plainDecimal(c.value)).value(), c.value == 0.0 ? 0.0 : c.value);
  }
}

// The smallest double has over 300 zeros after the point and the largest has 309 digits, so the
// text can run to hundreds of characters.
TEST(PlainDecimal, ExtremesStayPlainAndRoundTrip) {
  for (const double value :
       {std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(), 3.0e-300}) {
    const std::string text = plainDecimal(value);
    EXPECT_EQ(text.find_first_of("eE"), std::string::npos);
    EXPECT_EQ(parseDecimal(text).value(), value);
  }
}

// parseDecimal refuses "inf" and "nan", so a non-finite value written by name could not be read
// back.
TEST(PlainDecimal, NonFiniteValuesBecomeZero) {
  EXPECT_EQ(plainDecimal(std::numeric_limits<double>::infinity()), "0");
  EXPECT_EQ(plainDecimal(std::numeric_limits<double>::quiet_NaN()), "0");
}

TEST(ParseInteger, TakesOneWholeNumberAndNothingElse) {
  EXPECT_EQ(parseInteger("0"), 0);
  EXPECT_EQ(parseInteger("1200"), 1200);
  EXPECT_EQ(parseInteger("-3"), -3);
  EXPECT_EQ(parseInteger("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
  // The number one above the largest 64-bit value is refused, neither wrapped nor clamped.
  for (const char* bad : {"", " 1", "1 ", "+1", "1.0", "1e3", "0x10", "12abc", "abc",
                          "9223372036854775808", "--1", "1'000"}) {
    EXPECT_FALSE(parseInteger(bad).has_value()) << '"' << bad << '"';
  }
}

TEST(ParseDecimal, TakesOneFiniteNumberAndNothingElse) {
  EXPECT_EQ(parseDecimal("5"), 5.0);
  EXPECT_EQ(parseDecimal("0.00001"), 0.00001);
  EXPECT_EQ(parseDecimal("1e-5"), 0.00001);
  EXPECT_EQ(parseDecimal("-2.5"), -2.5);
  // 1e999 has valid syntax but overflows a double, so it counts as no number instead of becoming
  // infinity.
  for (const char* bad :
       {"", " 5", "5 ", "+5", "five", "5,0", "inf", "nan", "1e999", "0x1p3", "5.0.0"}) {
    EXPECT_FALSE(parseDecimal(bad).has_value()) << '"' << bad << '"';
  }
}

}  // namespace
}  // namespace pillowick::server
