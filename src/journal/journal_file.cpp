#include "journal/journal_file.hpp"

#include <optional>

namespace tobrel {

JournalFile::JournalFile(Storage& storage, Log& log, std::string path)
    : m_storage(storage), m_log(log), m_path(std::move(path)) {}

std::vector<JournalEntry> JournalFile::load() {
    m_columns = journalColumns();
    m_hasHeader = false;
    m_endsMidLine = false;
    if (!m_storage.exists(m_path)) return {};
    std::optional<std::string> text = m_storage.readText(m_path, MAX_FILE_BYTES);
    if (!text) {
        // Left as it is: new lines go after a line break of their own, in this version's columns.
        m_log.warning("Journal: " + m_path + " cannot be read or is larger than " +
                      std::to_string(MAX_FILE_BYTES >> 20) +
                      " MB; it is kept as it is and new sessions are added to it");
        m_hasHeader = true;
        m_endsMidLine = true;
        return {};
    }
    JournalText journal = parseJournal(*text);
    m_columns = std::move(journal.columns);
    // A damaged first line is no header, but the file is not empty: no header goes after it.
    m_hasHeader = journal.hasHeader || !text->empty();
    m_endsMidLine = journal.endsMidLine;
    for (std::size_t i = 0; i < journal.skipped.size() && i < MAX_LOGGED_LINES; ++i) {
        m_log.warning("Journal: skipped " + journal.skipped[i]);
    }
    if (journal.skipped.size() > MAX_LOGGED_LINES) {
        m_log.warning("Journal: skipped " + std::to_string(journal.skipped.size() - MAX_LOGGED_LINES) +
                      " more damaged lines");
    }
    return std::move(journal.entries);
}

bool JournalFile::append(const JournalEntry& entry) {
    std::string text;
    if (m_endsMidLine) text += tornLineClosing();
    if (!m_hasHeader) text += journalHeaderLine(m_columns);
    text += journalEntryLine(entry, m_columns);
    const WriteResult result = m_storage.appendText(m_path, text);
    if (!result) {
        m_log.error("Journal: the session could not be kept: " + result.failure);
        // The write may have left part of its line.
        m_endsMidLine = true;
        return false;
    }
    m_hasHeader = true;
    m_endsMidLine = false;
    return true;
}

bool JournalFile::clear() {
    const WriteResult result = m_storage.replaceText(m_path, journalHeaderLine(journalColumns()));
    if (!result) {
        m_log.error("Journal: the journal could not be deleted: " + result.failure);
        return false;
    }
    m_columns = journalColumns();
    m_hasHeader = true;
    m_endsMidLine = false;
    m_log.info("Journal: deleted");
    return true;
}

}  // namespace tobrel
