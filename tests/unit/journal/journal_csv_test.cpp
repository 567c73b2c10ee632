/*
 * Checks the journal's text form in both directions: entries written as CSV must read back equal,
 * and damaged text must cost only the lines it damages. Writing and reading share the column list
 * that the parser takes from the header, so unknown columns keep their place. The parser also
 * reports what it skipped and whether the text stops in the middle of a line. A later line for the
 * same session replaces the earlier one.
 */
#include "journal/journal_csv.hpp"

#include <gtest/gtest.h>

#include "journal/local_date.hpp"

namespace tobrel {
namespace {

// Spelled out here and not built from the column list, so that a change to the exported columns or
// their order fails the round-trip test.
const char* const HEADER =
    "start,plannedSeconds,actualSeconds,completed,mode,startFrequency,endFrequency,inhale,exhale,ratio,"
    "soundSet\n";
const char* const LINE_1 =
    "2026-01-05T09:00:00+01:00,300,300,true,Normal,5.5,5.5,5.4545455,5.4545455,1,soundset_tone\n";
// An unfinished session, 420 of 600 s, whose last field is empty: the trailing comma alone stands
// for the missing sound set.
const char* const LINE_2 = "2026-01-06T21:15:00+01:00,600,420,false,Target,5.5,6.1,4.9,4.9,1,\n";

// The numbers differ between columns, so swapped fields would show. The starts include negative
// and 45-minute offsets and the hour at which Central European clocks jump forward.
std::vector<JournalEntry> everyKindOfEntry() {
    std::vector<JournalEntry> entries(4);
    const Mode modes[] = {Mode::Normal, Mode::Advanced, Mode::Target, Mode::Yoga};
    const char* starts[] = {"2026-01-05T09:00:00+01:00", "2026-03-29T03:00:00+02:00",
                            "2025-12-31T19:30:00-04:30", "2026-06-01T00:00:00+05:45"};
    const char* sets[] = {"soundset_tone", "", "a \"quoted\", with comma", "accents éà"};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        JournalEntry& e = entries[i];
        e.start = *parseLocalTime(starts[i]);
        e.plannedSeconds = 300 + int(i) * 61;
        e.actualSeconds = 60 + int(i) * 7;
        e.completed = i % 2 == 0;
        e.mode = modes[i];
        // A third has no finite decimal form, so the exact comparison after reading needs enough
        // digits in the text to restore the same float.
        e.startFrequency = 1.0f / 3.0f + float(i);
        e.endFrequency = 6.1f + float(i);
        e.inhale = 4.0f / 7.0f;
        e.exhale = 2.2f + float(i);
        e.ratio = e.inhale / e.exhale;
        e.soundSet = sets[i];
    }
    return entries;
}

TEST(JournalCsvTest, TheExportRoundTripsEveryField) {
    const std::vector<JournalEntry> entries = everyKindOfEntry();
    const std::string text = journalCsv(entries);
    const JournalText read = parseJournal(text);
    // The message after << is evaluated only on failure, so front() is never called on an empty
    // list.
    EXPECT_TRUE(read.skipped.empty()) << read.skipped.front();
    EXPECT_EQ(read.entries, entries);
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), HEADER);
}

TEST(JournalCsvTest, ALineBreakInANameStaysOnItsLine) {
    std::vector<JournalEntry> entries = everyKindOfEntry();
    entries[0].soundSet = "two\nlines";
    // Control characters are kept, quoted, even one at the end (where a torn line's mark goes).
    entries[1].soundSet = "tab\tand return\r";
    entries[2].soundSet = std::string("mark") + TORN_LINE_MARK;
    const JournalText read = parseJournal(journalCsv(entries));
    ASSERT_EQ(read.entries.size(), entries.size());
    // Each session takes one line of the file, so the line break becomes a space. It is the only
    // character here that does not come back unchanged.
    EXPECT_EQ(read.entries[0].soundSet, "two lines");
    EXPECT_EQ(read.entries[1].soundSet, entries[1].soundSet);
    EXPECT_EQ(read.entries[2].soundSet, entries[2].soundSet);
}

TEST(JournalCsvTest, DamagedLinesAreSkippedAndEveryGoodOneKept) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t entries;
        std::size_t skipped;
        bool endsMidLine;
    };
    const std::string good = std::string(HEADER) + LINE_1 + LINE_2;
    // A skipped line never takes its neighbours along, even with an unclosed quote in it. The bad
    // values are an impossible date, negative seconds, an unknown mode and a number that is not
    // one, so four lines go. With a missing or damaged header the usual column order is assumed;
    // the damaged one counts as skipped.
    const Case cases[] = {
        {"whole", good, 2, 0, false},
        {"empty", "", 0, 0, false},
        {"a header alone", HEADER, 0, 0, false},
        {"a torn last line", good + "2026-01-07T08:00:00+01:00,300,300,tr", 2, 1, true},
        // Cut inside the last field, the line still has all its fields: its line break is missing.
        {"a torn last field", good + "2026-01-07T08:00:00+01:00,300,300,true,Normal,5.5,5.5,5.4,5.4,1,sound",
         2, 1, true},
        {"garbage in the middle", std::string(HEADER) + LINE_1 + "\x01\xff garbage, \"open\n" + LINE_2, 2, 1,
         false},
        {"a bad value",
         std::string(HEADER) + LINE_1 + "2026-02-30T08:00:00+01:00,300,300,true,Normal,5.5,5.5,5,5,1,\n" +
             "2026-01-08T08:00:00+01:00,300,-3,true,Normal,5.5,5.5,5,5,1,\n" +
             "2026-01-09T08:00:00+01:00,300,300,true,Slow,5.5,5.5,5,5,1,\n" +
             "2026-01-10T08:00:00+01:00,300,300,true,Normal,nan,5.5,5,5,1,\n" + LINE_2,
         2, 4, false},
        {"no header", std::string(LINE_1) + LINE_2, 2, 0, false},
        {"a damaged header", std::string("start,plann\n") + LINE_1, 1, 1, false},
        {"Windows line breaks",
         std::string("start,plannedSeconds,actualSeconds,completed,mode,startFrequency,"
                     "endFrequency,inhale,exhale,ratio,soundSet\r\n") +
             "2026-01-05T09:00:00+01:00,300,300,true,Normal,5.5,5.5,5,5,1,x\r\n",
         1, 0, false},
    };
    for (const Case& c : cases) {
        const JournalText read = parseJournal(c.text);
        EXPECT_EQ(read.entries.size(), c.entries) << c.name;
        EXPECT_EQ(read.skipped.size(), c.skipped) << c.name;
        EXPECT_EQ(read.endsMidLine, c.endsMidLine) << c.name;
    }
}

TEST(JournalCsvTest, ALaterStateOfASessionTakesItsPlace) {
    // Kept as the app went away after 7 minutes, then resumed and completed.
    const std::string text = std::string(HEADER) + LINE_1 + LINE_2 +
                             "2026-01-06T21:15:00+01:00,600,600,true,Target,5.5,6.5,4.6,4.6,1,\n";
    const JournalText read = parseJournal(text);
    // The added line repeats the start of LINE_2, so three lines give two entries, and the later
    // values stand in the place of the earlier ones.
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_EQ(read.entries[1].actualSeconds, 600);
    EXPECT_TRUE(read.entries[1].completed);
}

TEST(JournalCsvTest, ANewerVersionsColumnsAreReadAroundAndWrittenEmpty) {
    const std::string text =
        "heartRate,start,plannedSeconds,actualSeconds,completed,mode,startFrequency,endFrequency,inhale,"
        "exhale,"
        "ratio,soundSet,note\n"
        "62,2026-01-05T09:00:00+01:00,300,300,true,Normal,5.5,5.5,5,5,1,soundset_tone,\"calm, slow\"\n";
    // Fields are found by column name and not by position: heartRate shifts them all by one, and
    // the quoted comma in note must not split that field.
    const JournalText read = parseJournal(text);
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(read.entries[0].soundSet, "soundset_tone");
    EXPECT_EQ(read.columns.front(), "heartRate");
    // Written in the columns of the file it will join, with nothing between the commas for the two
    // unknown ones, so the line keeps the header's field count.
    const std::string line = journalEntryLine(read.entries[0], read.columns);
    EXPECT_EQ(line, ",2026-01-05T09:00:00+01:00,300,300,true,Normal,5.5,5.5,5,5,1,soundset_tone,\n");
    // The written line has the same start as the one it came from, so reading both still gives one
    // entry.
    EXPECT_EQ(parseJournal(text + line).entries.size(), 1u);
}

}  // namespace
}  // namespace tobrel
