/*
 * Builds the journal page's texts in the interface language, and the name of the export file. Each
 * page text starts as a pattern from Lang whose numbered placeholders are filled one after
 * another, so a translation can put the parts in its own order. The numbers passed to
 * fillPlaceholder are therefore a contract with the patterns: changing one here means changing the
 * pattern in each language.
 */
#include "journal/journal_texts.hpp"

#include <cstdio>

#include "journal/local_date.hpp"
#include "platform/formats.hpp"
#include "text/lang.hpp"
#include "text/text_format.hpp"

namespace tobrel {

namespace {

std::string minutesText(const Lang& lang, int minutes) {
    return countText(lang, minutes, "journal_minute", "journal_minutes");
}

std::string rate(const Lang& lang, float frequency) {
    return formatTwoDecimals(frequency, lang.decimalSeparator());
}

std::string numbered(const char* stem, int n) {
    return stem + std::to_string(n);
}

// "Monday 12, Tuesday 0, ..." or "40, 0, 35, ...".
template <class Values, class Name>
std::string listed(const Values& values, Name name) {
    // `name` gets the index of a value; when it returns an empty string the number stands alone,
    // without a leading space.
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ", ";
        const std::string n = name(static_cast<int>(i));
        text += n.empty() ? std::to_string(values[i]) : n + " " + std::to_string(values[i]);
    }
    return text;
}

}  // namespace

std::string streakText(const Lang& lang, const JournalStats& stats) {
    // The inner call fills 0 with the current streak, the outer one fills 1 with the longest.
    return fillPlaceholder(
        fillPlaceholder(lang.getString("journal_streak"), 0,
                        countText(lang, stats.currentStreak, "journal_day", "journal_days")),
        1, countText(lang, stats.longestStreak, "journal_day", "journal_days"));
}

// Without a session there is no average rhythm to give.
std::string totalsText(const Lang& lang, const JournalStats& stats) {
    std::string text = lang.getString(stats.sessions > 0 ? "journal_totals" : "journal_totals_empty");
    text = fillPlaceholder(
        text, 0, countText(lang, stats.sessions, "journal_session_count", "journal_session_counts"));
    text = fillPlaceholder(text, 1, minutesText(lang, stats.minutes));
    return fillPlaceholder(text, 2, rate(lang, stats.averageFrequency));
}

std::string weekChartText(const Lang& lang, const JournalStats& stats) {
    // stats.week begins on Monday, so "weekday_0" has to be Monday's name.
    return fillPlaceholder(lang.getString("journal_week_chart"), 0, listed(stats.week, [&lang](int day) {
                               return lang.getString(numbered("weekday_", day));
                           }));
}

std::string weeksChartText(const Lang& lang, const JournalStats& stats) {
    // The weeks have no names: their order alone, oldest first, tells them apart.
    return fillPlaceholder(lang.getString("journal_weeks_chart"), 0,
                           listed(stats.weeks, [](int) { return std::string(); }));
}

std::string sessionText(const Lang& lang, const JournalEntry& entry) {
    const std::int64_t day = localDay(entry.start);
    const CivilDate date = civilFromDays(day);
    // The date is put together from its own pattern first, then goes into the session's text as a
    // single part.
    std::string when = lang.getString("journal_date");
    when = fillPlaceholder(when, 0, lang.getString(numbered("weekday_short_", weekdayOf(day))));
    when = fillPlaceholder(when, 1, std::to_string(date.day));
    when = fillPlaceholder(when, 2, lang.getString(numbered("month_short_", date.month)));
    when = fillPlaceholder(when, 3, std::to_string(date.year));
    // The time of day: HH:MM of the ISO form.
    const std::string clock = formatLocalTime(entry.start).substr(11, 5);
    std::string rhythm = rate(lang, entry.startFrequency);
    // The rates are compared as shown, not as floats: 6.001 and 6.004 both read 6.00 and give one
    // number, while 6 and 4.5 give a range.
    if (rate(lang, entry.endFrequency) != rhythm) rhythm += "–" + rate(lang, entry.endFrequency);
    std::string text = lang.getString("journal_session");
    text = fillPlaceholder(text, 0, when);
    text = fillPlaceholder(text, 1, clock);
    // Rounded like the statistics, so a session of 20 seconds shows 0 minutes.
    text = fillPlaceholder(text, 2, minutesText(lang, roundedMinutes(entry.actualSeconds)));
    text = fillPlaceholder(text, 3, lang.getString(modeStringId(entry.mode)));
    text = fillPlaceholder(text, 4, rhythm);
    return fillPlaceholder(text, 5,
                           lang.getString(entry.completed ? "journal_completed" : "journal_stopped"));
}

std::string exportFileName(LocalTime now) {
    // The first ten characters of the ISO form are the date, as in
    // "Tobrel-journal-2031-04-09.csv". Two exports on the same local day get the same name.
    return "Tobrel-journal-" + formatLocalTime(now).substr(0, 10) + ".csv";
}

}  // namespace tobrel
