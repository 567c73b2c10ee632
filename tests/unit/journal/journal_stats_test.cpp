#include "journal/journal_stats.hpp"

#include <gtest/gtest.h>

#include "journal/local_date.hpp"

namespace tobrel {
namespace {

JournalEntry session(const char* start, int seconds = 600, bool completed = true) {
    JournalEntry e;
    e.start = *parseLocalTime(start);
    e.plannedSeconds = 600;
    e.actualSeconds = seconds;
    e.completed = completed;
    e.startFrequency = 6.0f;
    e.endFrequency = 6.0f;
    return e;
}

std::int64_t day(int year, int month, int d) {
    return daysFromCivil({year, month, d});
}

TEST(JournalStatsTest, Streaks) {
    struct Case {
        const char* name;
        std::vector<JournalEntry> entries;
        std::int64_t today;
        int current;
        int longest;
    };
    const Case cases[] = {
        {"midnight, a month's end and a year's end",
         {session("2025-12-30T23:59:00+01:00"), session("2025-12-31T00:01:00+01:00"),
          session("2026-01-01T08:00:00+01:00")},
         day(2026, 1, 1),
         3,
         3},
        {"the end of February",
         {session("2028-02-28T10:00:00+00:00"), session("2028-02-29T10:00:00+00:00"),
          session("2028-03-01T10:00:00+00:00")},
         day(2028, 3, 1),
         3,
         3},
        // Late evenings around the spring change in Paris: in UTC the last two share a day.
        {"a daylight-saving change",
         {session("2026-03-28T23:30:00+01:00"), session("2026-03-29T23:10:00+02:00"),
          session("2026-03-30T00:30:00+02:00")},
         day(2026, 3, 30),
         3,
         3},
        // Paris in the morning, New York in the evening of the same local day (already the next day
        // in UTC), then New York the next morning.
        {"travel across time zones",
         {session("2026-06-01T09:00:00+02:00"), session("2026-06-01T20:30:00-04:00"),
          session("2026-06-02T07:00:00-04:00")},
         day(2026, 6, 2),
         2,
         2},
        {"a session that runs past midnight counts on the day it began",
         {session("2026-04-10T23:50:00+02:00", 1800), session("2026-04-12T09:00:00+02:00")},
         day(2026, 4, 12),
         1,
         1},
        {"two sessions on one day",
         {session("2026-04-10T08:00:00+02:00"), session("2026-04-10T21:00:00+02:00")},
         day(2026, 4, 10),
         1,
         1},
        {"a gap of one day",
         {session("2026-04-01T08:00:00+02:00"), session("2026-04-02T08:00:00+02:00"),
          session("2026-04-04T08:00:00+02:00"), session("2026-04-05T08:00:00+02:00"),
          session("2026-04-06T08:00:00+02:00")},
         day(2026, 4, 6),
         3,
         3},
        {"yesterday still holds today's streak open",
         {session("2026-04-04T08:00:00+02:00"), session("2026-04-05T08:00:00+02:00")},
         day(2026, 4, 6),
         2,
         2},
        {"a whole day without practice ends it",
         {session("2026-04-04T08:00:00+02:00"), session("2026-04-05T08:00:00+02:00")},
         day(2026, 4, 7),
         0,
         2},
        {"sessions that did not complete make no streak",
         {session("2026-04-05T08:00:00+02:00"), session("2026-04-06T08:00:00+02:00", 300, false)},
         day(2026, 4, 6),
         1,
         1},
        {"no sessions", {}, day(2026, 4, 6), 0, 0},
    };
    for (const Case& c : cases) {
        const JournalStats stats = journalStats(c.entries, c.today);
        EXPECT_EQ(stats.currentStreak, c.current) << c.name;
        EXPECT_EQ(stats.longestStreak, c.longest) << c.name;
    }
}

TEST(JournalStatsTest, MinutesPerDayWeekAndInTotal) {
    // Today is Wednesday 2026-01-07; that week began on Monday the 5th.
    std::vector<JournalEntry> entries = {
        session("2025-11-10T08:00:00+01:00", 600),   // Monday eight weeks ago: out of the chart
        session("2025-11-17T08:00:00+01:00", 300),   // the first of the 8 weeks
        session("2026-01-04T23:50:00+01:00", 1200),  // Sunday before: last week, though it ends on Monday
        session("2026-01-05T07:00:00+01:00", 90, false),  // Monday, stopped after a minute and a half
        session("2026-01-05T20:00:00+01:00", 600),        // Monday again
        session("2026-01-07T06:00:00+01:00", 1500),       // today
    };
    entries[4].startFrequency = 4.0f;
    entries[4].endFrequency = 8.0f;
    const JournalStats stats = journalStats(entries, day(2026, 1, 7));
    EXPECT_EQ(stats.week, (std::array<int, 7>{12, 0, 25, 0, 0, 0, 0}));  // 690 s round to 12 minutes
    EXPECT_EQ(stats.weeks, (std::array<int, 8>{5, 0, 0, 0, 0, 0, 20, 37}));
    EXPECT_EQ(stats.sessions, 6);
    EXPECT_EQ(stats.minutes, 72);  // 4290 s
    // Every session at 6 breaths a minute, the one of 4 to 8 too on average.
    EXPECT_FLOAT_EQ(stats.averageFrequency, 6.0f);
}

TEST(JournalStatsTest, AverageRhythmWeighsEachSessionByItsTime) {
    std::vector<JournalEntry> entries = {session("2026-01-05T07:00:00+01:00", 600),
                                         session("2026-01-05T08:00:00+01:00", 1800)};
    entries[0].startFrequency = entries[0].endFrequency = 10.0f;
    entries[1].startFrequency = entries[1].endFrequency = 6.0f;
    EXPECT_FLOAT_EQ(journalStats(entries, day(2026, 1, 5)).averageFrequency, 7.0f);
}

}  // namespace
}  // namespace tobrel
