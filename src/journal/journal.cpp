/*
 * Keeps a list of practice sessions in memory in step with a journal file. sessionStarted notes
 * the time and rhythm, keepSession builds an entry from the hub's present state and appends it,
 * and sessionStopped keeps it a last time and forgets the session. The file is read on first need
 * through load, and m_loaded guards against reading it again. Entries are matched by their start
 * in unix seconds, both when a later state replaces an earlier one and when another writer's
 * journal is merged.
 */
#include "journal/journal.hpp"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "audio/audio_manager.hpp"
#include "audio/audio_set.hpp"
#include "audio/audio_sets_manager.hpp"
#include "engine/app_control.hpp"
#include "engine/utilities.hpp"
#include "journal/local_date.hpp"
#include "platform/context.hpp"
#include "platform/singleton.hpp"

namespace tobrel {

namespace {

// Whole seconds, kept within what a line can say (an edited settings file may plan a Target
// session beyond the ints).
int wholeSeconds(float seconds) {
    constexpr auto MAX = static_cast<float>(std::numeric_limits<int>::max());
    // Written as a negation so that NaN also gives 0.
    if (!(seconds > 0.0f)) return 0;
    // The upper bound is checked before the cast, because converting a float beyond the int range
    // is undefined. Fractions are cut off: 61.9 becomes 61.
    return seconds >= MAX ? std::numeric_limits<int>::max() : static_cast<int>(seconds);
}

// Breaths per minute of the rhythm in the record, whatever the mode.
float breathsPerMinute(const UserSettings& s) {
    // Inhaling for 4 s and exhaling for 6 s makes a 10 s breath, so 6 breaths per minute.
    if (s.mode() == Mode::Advanced) return 60.0f / (s.InhDuration() + s.ExhDuration());
    return s.Frequency();
}

}  // namespace

Journal::Journal(Context& context) : Component(context) {}

Journal::~Journal() = default;

// Creates the file object without reading it. Until this has run m_file is null, which the other
// methods check.
void Journal::awake() {
    Storage& storage = context().host.storage;
    m_file = std::make_unique<JournalFile>(storage, context().host.log,
                                           storage.join(storage.dataFolder(), JournalFile::FILE_NAME));
}

const std::string& Journal::path() const {
    // Static, so that the returned reference stays valid when there is no file object.
    static const std::string none;
    return m_file != nullptr ? m_file->path() : none;
}

void Journal::load() {
    if (m_loaded || m_file == nullptr) return;
    m_entries = m_file->load();
    m_loaded = true;
}

const std::vector<JournalEntry>& Journal::entries() {
    load();
    return m_entries;
}

std::int64_t Journal::today() const {
    return localDay(context().host.system.localTime());
}

JournalStats Journal::stats() {
    return journalStats(entries(), today());
}

std::string Journal::exportCsv() {
    return journalCsv(entries());
}

void Journal::sessionStarted() {
    AppControl* app = Singleton<AppControl>::instance(context());
    if (app == nullptr) return;
    m_sessionStart = context().host.system.localTime();
    // Taken now because steps during the session may change the record; the end frequency is read
    // when the entry is built.
    m_sessionStartFrequency = breathsPerMinute(app->userSettings());
    m_lastKept.reset();
}

// Gives nothing when there is no hub or no session has started. Otherwise it is a snapshot, so two
// calls in one session may differ.
std::optional<JournalEntry> Journal::currentEntry() const {
    AppControl* app = Singleton<AppControl>::instance(context());
    if (app == nullptr || !m_sessionStart) return std::nullopt;
    const UserSettings& s = app->userSettings();
    JournalEntry e;
    e.start = *m_sessionStart;
    e.plannedSeconds = wholeSeconds(app->sessionLength());
    e.actualSeconds = wholeSeconds(app->sessionTotalElapsedTime());
    e.completed = app->timerState() == TimerState::Completed;
    e.mode = s.mode();
    e.startFrequency = m_sessionStartFrequency;
    e.endFrequency = breathsPerMinute(s);
    if (s.mode() == Mode::Advanced) {
        e.inhale = s.InhDuration();
        e.exhale = s.ExhDuration();
    } else {
        const float exhaleShare =
            static_cast<float>(Utilities::exhalePercent(s.RatioSliderPosition())) / 100.0f;
        // At 6 breaths per minute and an exhale share of 60 percent, the 10 s breath splits into 6
        // s out and 4 s in, a ratio of about 0.67.
        e.exhale = exhaleShare * 60.0f / s.Frequency();
        e.inhale = 60.0f / s.Frequency() - e.exhale;
    }
    e.ratio = e.exhale > 0.0f ? e.inhale / e.exhale : 0.0f;
    const AudioManager* audio = AudioManager::getInstance(context());
    // The sound set is named only when sounds are on and a set is selected; a negative index must
    // not reach the list.
    if (s.PlaySounds() && audio != nullptr && audio->audioSetsManager() != nullptr &&
        audio->currentAudioSetIndex() >= 0) {
        e.soundSet =
            audio->audioSetsManager()->AudioSetsList()[std::size_t(audio->currentAudioSetIndex())].Name();
    }
    return e;
}

void Journal::keepSession() {
    std::optional<JournalEntry> entry = currentEntry();
    // An unchanged state is not written twice, for example when a completed session is then
    // stopped.
    if (!entry || entry == m_lastKept || m_file == nullptr) return;
    if (entry->actualSeconds < MIN_SECONDS) {
        context().host.log.info("Journal: a session of " + std::to_string(entry->actualSeconds) +
                                " s is not kept (under a minute)");
        return;
    }
    load();
    if (!m_file->append(*entry)) return;
    // Set only after a successful append, so a failed one is tried again at the next call.
    m_lastKept = entry;
    // A later state of a session already kept takes its place, as in reading the file; another
    // tab's sessions may have come after it meanwhile.
    const auto earlier = std::find_if(m_entries.rbegin(), m_entries.rend(), [&](const JournalEntry& e) {
        return e.start.unixSeconds == entry->start.unixSeconds;
    });
    if (earlier != m_entries.rend()) {
        *earlier = *entry;
    } else {
        m_entries.push_back(*entry);
    }
    if (m_onChanged) m_onChanged();
}

void Journal::sessionStopped() {
    // Must come before the resets: without m_sessionStart there is no entry to build.
    keepSession();
    m_sessionStart.reset();
    m_lastKept.reset();
}

void Journal::storedElsewhere(const StoredElsewhere& stored) {
    // Not read yet: it is read as the other writer left it when first needed.
    if (!m_loaded || m_file == nullptr) return;
    const std::vector<JournalEntry> mine = std::move(m_entries);
    // Makes load read the file again, replacing the list moved out above.
    m_loaded = false;
    load();
    if (stored.replaced) {
        const auto startsOf = [](const std::vector<JournalEntry>& entries) {
            std::unordered_set<std::int64_t> starts;
            for (const JournalEntry& e : entries) starts.insert(e.start.unixSeconds);
            return starts;
        };
        const auto theirs = startsOf(m_entries);
        // Sessions in the replaced text were known to the other writer, so their absence from the
        // file means deletion. If this list holds starts 100, 200 and 300, the replaced text 100
        // and 200, and the file now 100 and 400, then 200 stays deleted and 300 is added again.
        const auto known = startsOf(parseJournal(*stored.replaced).entries);
        for (const JournalEntry& e : mine) {
            if (theirs.count(e.start.unixSeconds) > 0 || known.count(e.start.unixSeconds) > 0) continue;
            if (m_file->append(e)) m_entries.push_back(e);
        }
    }
    if (m_onChanged) m_onChanged();
}

bool Journal::deleteAll() {
    // The file is cleared first, so a failure leaves the entries in memory untouched.
    if (m_file == nullptr || !m_file->clear()) return false;
    m_entries.clear();
    m_loaded = true;
    // A session under way is kept again, whole, when it ends.
    m_lastKept.reset();
    if (m_onChanged) m_onChanged();
    return true;
}

}  // namespace tobrel
