#pragma once

// The journal's text: CSV with a header line, one session per line, fields separated by commas
// and quoted where they hold a comma or a quote. Columns are found by their names in the header,
// so a file from a newer version, with columns this one does not know, reads as well; lines are
// then written in the file's own columns (the unknown ones left empty), so the file stays as it is.

#include <string>
#include <string_view>
#include <vector>

#include "journal/journal_entry.hpp"

namespace tobrel {

// A line cut short as it was written (the app died during an append) has no line break. Before
// the next line is added it is closed by this character and a line break, so that it is never
// read as whole: a line that ends with it is skipped. (A field with a control character in it is
// always written quoted, so no whole line ends with one.)
constexpr char TORN_LINE_MARK = '\x1A';
const std::string& tornLineClosing();

// The columns this version writes, in order.
const std::vector<std::string>& journalColumns();

struct JournalText {
    // The header's columns; journalColumns() when the text has no usable header.
    std::vector<std::string> columns;
    bool hasHeader = false;
    // Every good line, oldest first. A later line with the same start is a later state of the same
    // session (stopped after it was first kept when the app went away) and takes its place.
    std::vector<JournalEntry> entries;
    // One reason per line skipped ("line 7: 9 fields for 11 columns").
    std::vector<std::string> skipped;
    // The text does not end with a line break: its last line was cut short as it was written.
    bool endsMidLine = false;
};

JournalText parseJournal(std::string_view text);

// The header line and an entry's line, each with its line break, in the given columns.
std::string journalHeaderLine(const std::vector<std::string>& columns);
std::string journalEntryLine(const JournalEntry& entry, const std::vector<std::string>& columns);

// A whole journal in this version's columns: what the export hands out.
std::string journalCsv(const std::vector<JournalEntry>& entries);

}  // namespace tobrel
