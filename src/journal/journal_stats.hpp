#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "journal/journal_entry.hpp"

namespace tobrel {

// What the journal page shows. Days are local days: each session counts on the date of the
// wall clock where it began, whatever time zone that was, so that travel neither breaks a
// streak nor counts one day twice, and a session that runs past midnight counts once.
struct JournalStats {
    // Days in a row with at least one completed session, up to today (or up to yesterday while
    // today has none yet); and the longest such run ever.
    int currentStreak = 0;
    int longestStreak = 0;
    // Minutes per day of this week, Monday first.
    std::array<int, 7> week{};
    // Minutes per week of the last 8 weeks, this week last.
    std::array<int, 8> weeks{};
    int sessions = 0;
    int minutes = 0;
    // Breaths per minute over all the time practised (each session at the mean of its start and
    // end); 0 without sessions.
    float averageFrequency = 0.0f;
    bool operator==(const JournalStats&) const = default;
};

// Whole minutes, rounded, of a number of seconds (of one session, or summed).
int roundedMinutes(std::int64_t seconds);

// Minutes are whole, rounded from the seconds summed.
JournalStats journalStats(const std::vector<JournalEntry>& entries, std::int64_t today);

}  // namespace tobrel
