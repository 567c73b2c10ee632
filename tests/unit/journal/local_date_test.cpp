/*
 * Tests the conversions between written local times, instants with their offset from UTC, and
 * calendar days. A text is parsed to Unix seconds plus an offset; localDay() turns these into a
 * day number on the wall clock, from which the calendar date and the weekday follow. The offset
 * has to be kept with the instant, since without it neither the written text nor the local day
 * could be recovered.
 */
#include "journal/local_date.hpp"

#include <gtest/gtest.h>

namespace tobrel {
namespace {

TEST(LocalDateTest, TimesReadBackAsWritten) {
    struct Case {
        const char* text;
        std::int64_t unix;
        int offset;
    };
    // Offsets are signed minutes: -04:30 is -270, and 19:30 there is midnight UTC, the start of
    // 2026.
    const Case cases[] = {
        {"1970-01-01T00:00:00+00:00", 0, 0},
        {"2026-01-05T09:00:00+01:00", 1767600000, 60},
        {"2026-03-29T03:00:00+02:00", 1774746000, 120},
        {"2025-12-31T19:30:00-04:30", 1767225600, -270},
        {"2024-02-29T23:59:59+05:45", 1709230499, 345},
        {"1969-12-31T23:00:00+00:00", -3600, 0},
    };
    for (const Case& c : cases) {
        const auto parsed = parseLocalTime(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, (LocalTime{c.unix, c.offset})) << c.text;
        EXPECT_EQ(formatLocalTime(*parsed), c.text);
    }
    // Not in the table above, because Z is accepted but an offset of 0 is written back as +00:00.
    EXPECT_EQ(parseLocalTime("2026-06-01T12:00:00Z"), (LocalTime{1780315200, 0}));
}

TEST(LocalDateTest, TextsThatAreNoLocalTimeAreRefused) {
    for (const char* text :
         {"", "2026-01-05", "2026-01-05T09:00:00", "2026-02-29T09:00:00+01:00", "2026-13-01T09:00:00+01:00",
          "2026-01-05T24:00:00+01:00", "2026-01-05 09:00:00+01:00", "2026-01-05T09:00:00+0100",
          "2026-01-05T09:00:00+01:00x", "20x6-01-05T09:00:00+01:00", "2026-01-05T09:00:00+19:00"}) {
        EXPECT_FALSE(parseLocalTime(text).has_value()) << text;
    }
}

TEST(LocalDateTest, LocalDaysFollowTheWallClockNotUtc) {
    // 00:30 in Paris is still the day before in UTC.
    const LocalTime paris = *parseLocalTime("2026-03-30T00:30:00+02:00");
    EXPECT_EQ(civilFromDays(localDay(paris)), (CivilDate{2026, 3, 30}));
    // The same instant at offset 0 reads 22:30 on the 29th.
    EXPECT_EQ(civilFromDays(localDay({paris.unixSeconds, 0})), (CivilDate{2026, 3, 29}));
    // Before 1970 the day rounds down, not toward zero.
    EXPECT_EQ(civilFromDays(localDay({-1, 0})), (CivilDate{1969, 12, 31}));
}

TEST(LocalDateTest, CalendarRoundTripsAndWeekdays) {
    // Covers about 2190 years on each side of 1970.
    for (std::int64_t day = -800000; day <= 800000; day += 97) {
        EXPECT_EQ(daysFromCivil(civilFromDays(day)), day);
    }
    EXPECT_EQ(daysFromCivil({2000, 3, 1}) - daysFromCivil({2000, 2, 28}), 2);  // a leap century
    EXPECT_EQ(daysFromCivil({1900, 3, 1}) - daysFromCivil({1900, 2, 28}), 1);  // not one
    EXPECT_EQ(weekdayOf(daysFromCivil({2026, 1, 5})), 0);                      // a Monday
    EXPECT_EQ(weekdayOf(daysFromCivil({2026, 12, 27})), 6);                    // a Sunday
    // Three days before 1970-01-01: a remainder that kept the sign of a negative day number would
    // give a wrong weekday.
    EXPECT_EQ(weekdayOf(daysFromCivil({1969, 12, 29})), 0);                    // a Monday before 1970
}

}  // namespace
}  // namespace tobrel
