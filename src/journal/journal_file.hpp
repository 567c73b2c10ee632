#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "journal/journal_csv.hpp"
#include "platform/log.hpp"
#include "platform/storage.hpp"

namespace tobrel {

// The journal as a file of the private data folder ("Journal.csv", beside the settings file).
// A session is added by appending its line, never by rewriting the file: an append cut short
// leaves a last line without its line break, which reading skips and the next append closes
// first with a mark that keeps it skipped. Reading keeps every good line and logs the others; a file that
// cannot be read (or is too large to be a journal) is kept as it is, and new sessions are still added to it.
class JournalFile {
public:
    static constexpr const char* FILE_NAME = "Journal.csv";
    // About 130 years of ten sessions a day; anything larger is not read at all.
    static constexpr std::size_t MAX_FILE_BYTES = 64u << 20;
    // Skipped lines logged one by one; the rest are counted.
    static constexpr std::size_t MAX_LOGGED_LINES = 10;

    JournalFile(Storage& storage, Log& log, std::string path);

    const std::string& path() const { return m_path; }
    // Every good entry of the file, oldest first; nothing when there is no file.
    std::vector<JournalEntry> load();
    // Adds one entry at the end. False (and the reason in the log) when the write fails.
    bool append(const JournalEntry& entry);
    // Leaves a journal without entries (its header alone), replacing the file at once.
    bool clear();

private:
    Storage& m_storage;
    Log& m_log;
    std::string m_path;
    // What the file is like at its end, as last read or written.
    std::vector<std::string> m_columns = journalColumns();
    bool m_hasHeader = false;
    bool m_endsMidLine = false;
};

}  // namespace tobrel
