/*
 * Adds up the journal in one pass, then finds the streaks from the days with a completed session.
 * Seconds are summed first and rounded last, so short sessions are not lost one by one. `today`
 * must be a day number on the same count as localDay gives; no clock is read here.
 */
#include "journal/journal_stats.hpp"

#include <algorithm>

#include "journal/local_date.hpp"

namespace tobrel {

int roundedMinutes(std::int64_t seconds) {
    // Half a minute rounds up: 89 seconds give 1, 90 give 2.
    return static_cast<int>((seconds + 30) / 60);
}

JournalStats journalStats(const std::vector<JournalEntry>& entries, std::int64_t today) {
    JournalStats stats;
    const std::int64_t monday = today - weekdayOf(today);
    // The Monday 49 days before this week's, for 8 weeks in all.
    const std::int64_t firstMonday = monday - 7 * (static_cast<std::int64_t>(stats.weeks.size()) - 1);
    std::array<std::int64_t, 7> daySeconds{};
    std::array<std::int64_t, 8> weekSeconds{};
    std::int64_t totalSeconds = 0;
    double frequencySeconds = 0.0;
    std::vector<std::int64_t> practised;
    practised.reserve(entries.size());
    for (const JournalEntry& e : entries) {
        const std::int64_t day = localDay(e.start);
        const std::int64_t seconds = e.actualSeconds;
        totalSeconds += seconds;
        // Weighted by time: 60 s at 6 and 180 s at 4 average 4.5, not 5.
        frequencySeconds += 0.5 * (double(e.startFrequency) + double(e.endFrequency)) * double(seconds);
        if (day >= monday && day < monday + 7) daySeconds[std::size_t(day - monday)] += seconds;
        if (day >= firstMonday && day < monday + 7)
            weekSeconds[std::size_t((day - firstMonday) / 7)] += seconds;
        if (e.completed) practised.push_back(day);
    }
    stats.sessions = static_cast<int>(entries.size());
    stats.minutes = roundedMinutes(totalSeconds);
    if (totalSeconds > 0)
        stats.averageFrequency = static_cast<float>(frequencySeconds / double(totalSeconds));
    for (std::size_t i = 0; i < daySeconds.size(); ++i) stats.week[i] = roundedMinutes(daySeconds[i]);
    for (std::size_t i = 0; i < weekSeconds.size(); ++i) stats.weeks[i] = roundedMinutes(weekSeconds[i]);

    std::sort(practised.begin(), practised.end());
    // A day left in twice would reset the run to 1 below.
    practised.erase(std::unique(practised.begin(), practised.end()), practised.end());
    int run = 0;
    for (std::size_t i = 0; i < practised.size(); ++i) {
        // Days 10, 11, 13 give runs of 1, 2, 1.
        run = i > 0 && practised[i] == practised[i - 1] + 1 ? run + 1 : 1;
        stats.longestStreak = std::max(stats.longestStreak, run);
        // The run that reaches today, or yesterday while today is still open.
        if (practised[i] == today || (practised[i] == today - 1 && stats.currentStreak == 0)) {
            stats.currentStreak = run;
        }
    }
    return stats;
}

}  // namespace tobrel
