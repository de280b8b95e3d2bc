/*
 * Checks the date parser and formatter against instants built from calendar fields, so the
 * expected values never pass through the code under test. Parsing is tried on accepted forms and
 * on near misses that must give no value; formatting is compared with literal text and then read
 * back.
 */
#include "platform/DateTime.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;
using platform::SysSeconds;

SysSeconds utc(int y, unsigned mo, unsigned d, int h, int mi, int s)
{
    // Converting to sys_days counts days from 1970-01-01 in UTC, so the time zone of the machine
    // plays no part.
    return sys_days(year(y) / month(mo) / day(d)) + hours(h) + minutes(mi) + seconds(s);
}

TEST(DateTime, ParsesTheServerForms)
{
    struct Case {
        char const* text;
        SysSeconds expected;
    };
    // An offset is taken off to reach UTC: 12:12:12+02:00 is 10:12:12, 12:12:12-0530 is 17:42:12,
    // and 01:00:00+03:00 falls on the day before at 22:00:00. Fractions are dropped, not rounded:
    // .999999 still leaves second 12.
    Case const cases[] = {
        { "2023-12-12 12:12:12", utc(2023, 12, 12, 12, 12, 12) },
        { "2023-12-12T12:12:12", utc(2023, 12, 12, 12, 12, 12) },
        { "2023-12-12 12:12:12.345", utc(2023, 12, 12, 12, 12, 12) },
        { "2023-12-12T12:12:12.999999", utc(2023, 12, 12, 12, 12, 12) },
        { "2023-12-12T12:12:12Z", utc(2023, 12, 12, 12, 12, 12) },
        { "2023-12-12T12:12:12.5Z", utc(2023, 12, 12, 12, 12, 12) },
        { "2023-12-12 12:12:12+02:00", utc(2023, 12, 12, 10, 12, 12) },
        { "2023-12-12T12:12:12-0530", utc(2023, 12, 12, 17, 42, 12) },
        { "2023-12-12 01:00:00+03:00", utc(2023, 12, 11, 22, 0, 0) },
        { "2024-02-29 23:59:59", utc(2024, 2, 29, 23, 59, 59) },
        { "  2023-12-12 12:12:12\n", utc(2023, 12, 12, 12, 12, 12) },
        { "2023-12-12 12:12", utc(2023, 12, 12, 12, 12, 0) },
        { "2023-12-12", utc(2023, 12, 12, 0, 0, 0) },
        { "1970-01-01 00:00:00", utc(1970, 1, 1, 0, 0, 0) },
    };
    for (auto const& [text, expected] : cases) {
        auto const parsed = platform::parseDateTime(text);
        // Must be fatal: the next line dereferences the optional.
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(*parsed, expected) << text;
    }
}

TEST(DateTime, RejectsGarbageAndTrailingText)
{
    for (char const* text : { "", "   ", "garbage", "2023-12-12 12:12:12 junk", "2023-12-12 12:12:12Zjunk",
             "2023-13-01 00:00:00", "2023-02-30 00:00:00", "2023-12-32 00:00:00", "2023-12-12 25:00:00",
             "2023-12-12 12:60:00", "12/12/2023", "2023-12-12 12:12:12+", "2023-12-12 12:12:12+02:00:00",
             "{\"error\":\"true\"}", "2023-12-12x" })
        EXPECT_FALSE(platform::parseDateTime(text)) << text;
}

TEST(DateTime, FormatsInTheServerLayoutAndReadsItBack)
{
    SysSeconds const time = utc(2023, 12, 12, 12, 12, 12);
    EXPECT_EQ(platform::formatDateTime(time), "2023-12-12 12:12:12");
    EXPECT_EQ(platform::formatDateTime(utc(2024, 1, 2, 3, 4, 5)), "2024-01-02 03:04:05");
    EXPECT_EQ(platform::parseDateTime(platform::formatDateTime(time)), time);
}

} // namespace
