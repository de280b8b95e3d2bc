/*
 * Checks the text made from floats: the shortest decimal digits that read back as the same float,
 * without an exponent, and names for the values that are not finite. A table fixes exact texts,
 * and a sweep over many magnitudes checks the round trip.
 */
#include "platform/FloatText.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct FloatCase {
    float value;
    char const* text;
};

TEST(FloatText, PlainShortestRoundTripText)
{
    // Zeros stand where an exponent would be, so the largest float is 34028235 followed by 31
    // zeros. Negative zero loses its sign.
    FloatCase const cases[] = {
        { 1.5f, "1.5" },
        { 500000.0f, "500000" },
        { 5.0f, "5" },
        { 0.00001f, "0.00001" },
        { 0.00002f, "0.00002" },
        { -0.5f, "-0.5" },
        { 0.0f, "0" },
        { -0.0f, "0" },
        { 100000.0f, "100000" },
        { 0.1f, "0.1" },
        { 1.0f / 3.0f, "0.33333334" },
        { 123.456f, "123.456" },
        { 1e-10f, "0.0000000001" },
        { 1.25e10f, "12500000000" },
        { 16777216.0f, "16777216" },
        { 3.4028235e38f, "340282350000000000000000000000000000000" },
        { std::numeric_limits<float>::denorm_min(), "0.000000000000000000000000000000000000000000001" },
        { -1234.5f, "-1234.5" },
    };
    for (auto const& [value, text] : cases)
        EXPECT_EQ(platform::floatText(value), text) << "value " << value;
}

TEST(FloatText, NonFiniteValuesHaveNames)
{
    EXPECT_EQ(platform::floatText(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(platform::floatText(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(platform::floatText(-std::numeric_limits<float>::infinity()), "-Infinity");
}

TEST(FloatText, EveryTextReadsBackAsTheSameFloat)
{
    // A spread of magnitudes, including values whose shortest form needs all nine digits.
    for (float value = 1e-7f; value < 1e9f; value *= 1.37f) {
        // nextafter gives the adjacent float towards zero, so the digits must be enough to tell
        // two neighbours apart.
        for (float const sample : { value, -value, std::nextafter(value, 0.0f) }) {
            std::string const text = platform::floatText(sample);
            EXPECT_EQ(text.find('e'), std::string::npos) << text;
            // Exact equality is intended; a tolerance would hide a missing digit.
            EXPECT_EQ(std::strtof(text.c_str(), nullptr), sample) << text;
        }
    }
}

} // namespace
