// The journal's reader. Any text reads without failing; the entries it keeps, written out again
// as the export writes them, read back as the very same entries; and a line appended after any
// text (as the file does, closing a torn last line first) is read, whole, and changes nothing else.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "journal/journal_csv.hpp"
#include "journal/local_date.hpp"

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "journal: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const tobrel::JournalText read = tobrel::parseJournal(text);
    if (tobrel::parseJournal(tobrel::journalCsv(read.entries)).entries != read.entries)
        fail("the entries read do not read back once written");

    tobrel::JournalEntry added;
    added.start = *tobrel::parseLocalTime("2031-07-14T06:30:00+02:00");
    added.plannedSeconds = 600;
    added.actualSeconds = 540;
    added.mode = tobrel::Mode::Yoga;
    added.startFrequency = added.endFrequency = 4.5f;
    added.soundSet = "soundset_bowls";
    std::string appended = text;
    if (read.endsMidLine) appended += tobrel::tornLineClosing();
    if (text.empty()) appended += tobrel::journalHeaderLine(read.columns);
    appended += tobrel::journalEntryLine(added, read.columns);
    // Read in the place of any earlier line of the same start.
    const tobrel::JournalText after = tobrel::parseJournal(appended);
    const auto found = std::find_if(after.entries.begin(), after.entries.end(),
                                    [&](const tobrel::JournalEntry& e) { return e.start == added.start; });
    if (found == after.entries.end() || *found != added) fail("an appended entry is not read back");
    // Every entry read before is read again, but for the one of that start.
    if (after.entries.size() != read.entries.size() + (std::count_if(read.entries.begin(), read.entries.end(),
                                                                     [&](const tobrel::JournalEntry& e) {
                                                                         return e.start == added.start;
                                                                     }) == 0
                                                           ? 1
                                                           : 0))
        fail("an append changed which entries are read");
    return 0;
}
