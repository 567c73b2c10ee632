#pragma once

// The journal page's texts in the interface language: the streaks, the totals, each chart's
// words for a screen reader, a session of the list, and the exported file's name.

#include <string>

#include "journal/journal_entry.hpp"
#include "journal/journal_stats.hpp"

namespace tobrel {

class Lang;

std::string streakText(const Lang& lang, const JournalStats& stats);
std::string totalsText(const Lang& lang, const JournalStats& stats);
// "Minutes per day this week: Monday 12, Tuesday 0, ...".
std::string weekChartText(const Lang& lang, const JournalStats& stats);
std::string weeksChartText(const Lang& lang, const JournalStats& stats);
// "Mon 5 Jan 2026 at 09:00: 10 minutes, Normal, 5.5 a minute, completed", in the session's own
// local time; a rhythm that moved shows both ends ("5.5–6").
std::string sessionText(const Lang& lang, const JournalEntry& entry);
// "Tobrel-journal-2026-01-05.csv".
std::string exportFileName(LocalTime now);

}  // namespace tobrel
