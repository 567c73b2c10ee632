#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "journal/journal_entry.hpp"
#include "journal/journal_file.hpp"
#include "journal/journal_stats.hpp"
#include "platform/component.hpp"
#include "platform/storage.hpp"

namespace tobrel {

// The practice journal: every session of at least a minute, kept on the device when it ends
// (completed, stopped, or left when the app goes away; a session left and then resumed is kept
// again in its later state, which takes the place of the earlier one). The file is read when the
// journal is first needed, not at start-up.
class Journal : public Component {
public:
    static constexpr const char* TYPE_NAME = "Journal";
    // Shorter sessions are not kept.
    static constexpr int MIN_SECONDS = 60;

    explicit Journal(Context& context);
    ~Journal() override;

    void awake() override;

    // The hub's calls: a session begins (from Stopped), a session's state is to be kept (at its
    // completion, when the app goes away), a session ends with a stop (kept, then forgotten).
    void sessionStarted();
    void keepSession();
    void sessionStopped();

    // Another writer of the folder (another tab) stored the journal, which the file now holds:
    // its entries replace these, and a session this one kept that the other writer never knew
    // of (both kept one at once) is added again. What the other writer deleted stays deleted.
    void storedElsewhere(const StoredElsewhere& stored);

    const std::vector<JournalEntry>& entries();
    // The statistics as of today on the device's wall clock.
    JournalStats stats();
    std::int64_t today() const;
    // The whole journal as a CSV text.
    std::string exportCsv();
    // Deletes every entry; false when the file could not be replaced (the entries then stay).
    bool deleteAll();
    const std::string& path() const;
    // Tells the journal page (or anyone) that the entries changed.
    void setOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }

private:
    void load();
    std::optional<JournalEntry> currentEntry() const;

    std::unique_ptr<JournalFile> m_file;
    std::vector<JournalEntry> m_entries;
    bool m_loaded = false;
    // The session under way: when it began and at what rhythm.
    std::optional<LocalTime> m_sessionStart;
    float m_sessionStartFrequency = 0.0f;
    std::optional<JournalEntry> m_lastKept;
    std::function<void()> m_onChanged;
};

}  // namespace tobrel
