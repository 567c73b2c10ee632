// The journal of a long practice: 20 years of daily sessions (about 7,300 entries), read from
// its file and summed into the page's statistics, as the journal does when it is first needed.
// Prints the median and the slowest of the runs against the 10 ms the page may take.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "journal/journal_csv.hpp"
#include "journal/journal_file.hpp"
#include "journal/journal_stats.hpp"
#include "journal/local_date.hpp"
#include "platform/sim/sim_host.hpp"
#include "platform/sim/temp_folder.hpp"

namespace {

using namespace tobrel;

constexpr int YEARS = 20;
constexpr int RUNS = 50;
constexpr double LIMIT_MS = 10.0;

std::vector<JournalEntry> twentyYears(std::int64_t firstDay, int days) {
    std::vector<JournalEntry> entries;
    entries.reserve(std::size_t(days));
    for (int d = 0; d < days; ++d) {
        JournalEntry e;
        // Mornings at 7:10 in a zone with summer time; every 7th session stopped early.
        const int offset = (d % 365) > 90 && (d % 365) < 300 ? 120 : 60;
        e.start = {(firstDay + d) * 86400 + 7 * 3600 + 600 - offset * 60, offset};
        e.plannedSeconds = 600;
        e.completed = d % 7 != 0;
        e.actualSeconds = e.completed ? 600 : 200 + d % 300;
        e.mode = d % 3 == 0 ? Mode::Target : Mode::Normal;
        e.startFrequency = 6.0f;
        e.endFrequency = d % 3 == 0 ? 4.5f : 6.0f;
        e.inhale = 60.0f / 11.0f;
        e.exhale = 60.0f / 11.0f;
        e.ratio = 1.0f;
        e.soundSet = "soundset_bowls";
        entries.push_back(e);
    }
    return entries;
}

}  // namespace

int main() {
    sim::TempFolder folder;
    sim::SimStorage storage(folder.path());
    sim::SimLog log;
    const std::string path = folder.path() + "/" + JournalFile::FILE_NAME;
    const int days = YEARS * 365 + YEARS / 4;
    const std::int64_t first = daysFromCivil({2006, 1, 2});
    const std::vector<JournalEntry> entries = twentyYears(first, days);
    storage.replaceText(path, journalCsv(entries));
    const std::int64_t today = first + days - 1;

    std::vector<double> ms;
    JournalStats stats;
    for (int run = 0; run < RUNS; ++run) {
        const auto begin = std::chrono::steady_clock::now();
        JournalFile file(storage, log, path);
        const std::vector<JournalEntry> read = file.load();
        stats = journalStats(read, today);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        if (read.size() != entries.size()) {
            std::printf("journal: read %zu entries of %zu\n", read.size(), entries.size());
            return 1;
        }
    }
    std::sort(ms.begin(), ms.end());
    std::printf(
        "journal: %d entries (%d years, %zu KB) read and summed in %.2f ms (median of %d), slowest %.2f ms; "
        "limit %.0f ms: %s\n",
        days, YEARS, static_cast<std::size_t>(journalCsv(entries).size() / 1024), ms[ms.size() / 2], RUNS,
        ms.back(), LIMIT_MS, ms[ms.size() / 2] < LIMIT_MS ? "ok" : "TOO SLOW");
    std::printf("journal: streak %d days (longest %d), %d sessions, %d minutes\n", stats.currentStreak,
                stats.longestStreak, stats.sessions, stats.minutes);
    return ms[ms.size() / 2] < LIMIT_MS ? 0 : 1;
}
