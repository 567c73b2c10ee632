/*
 * Checks the journal on disk, using a temporary folder and simulated storage that counts writes
 * and can be made to fail. The tests load first and then append, and mostly read the result back
 * through a second JournalFile, so that what they see comes from the disk and not from the first
 * object's memory. Throughout, an append must leave the existing bytes as they are, whether the
 * file is whole, torn, too large or has extra columns.
 */
#include "journal/journal_file.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "journal/local_date.hpp"
#include "platform/sim/sim_host.hpp"
#include "platform/sim/temp_folder.hpp"

namespace tobrel {
namespace {

// A completed session at 5.5 breaths a minute: a breath lasts 60 / 5.5 s, so inhale and exhale
// take half of it each, 60 / 11 s.
JournalEntry entry(const char* start, int seconds = 300) {
    JournalEntry e;
    e.start = *parseLocalTime(start);
    e.plannedSeconds = 300;
    e.actualSeconds = seconds;
    e.completed = true;
    e.startFrequency = e.endFrequency = 5.5f;
    e.inhale = e.exhale = 60.0f / 11.0f;
    e.ratio = 1.0f;
    e.soundSet = "soundset_tone";
    return e;
}

// Gives each test its own folder, storage and log, so no journal is left over from another test.
class JournalFileTest : public ::testing::Test {
protected:
    std::string path() const { return m_data.path() + "/Journal.csv"; }
    std::string text() const {
        // Binary mode keeps line breaks as they are, so the comparisons work on the exact bytes.
        std::ifstream in(path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // content is on disk before the next line reads it.
    void write(const std::string& content) const { std::ofstream(path(), std::ios::binary) << content; }
    // A new object on the same path stands for the next start of the app.
    JournalFile file() { return JournalFile(m_storage, m_log, path()); }
    int warnings() const {
        int n = 0;
        for (const auto& line : m_log.lines()) n += line.level == sim::LogLine::Level::Warning ? 1 : 0;
        return n;
    }

    // Must stay above m_storage, which is built from its path; members are also destroyed in
    // reverse, so the folder outlives the storage.
    sim::TempFolder m_data;
    sim::SimStorage m_storage{m_data.path()};
    sim::SimLog m_log;
};

TEST_F(JournalFileTest, AMissingFileIsAnEmptyJournalAndTheFirstAppendMakesIt) {
    JournalFile journal = file();
    EXPECT_TRUE(journal.load().empty());
    // Having no file is the normal first start and not worth a warning.
    EXPECT_EQ(warnings(), 0);
    ASSERT_TRUE(journal.append(entry("2026-01-05T09:00:00+01:00")));
    ASSERT_TRUE(journal.append(entry("2026-01-06T09:00:00+01:00")));
    EXPECT_EQ(JournalFile(m_storage, m_log, path()).load(),
              (std::vector{entry("2026-01-05T09:00:00+01:00"), entry("2026-01-06T09:00:00+01:00")}));
    EXPECT_EQ(text().find("start,"), 0u);
    EXPECT_EQ(text().find("start,", 1), std::string::npos);  // one header
}

TEST_F(JournalFileTest, AnAppendLeavesWhatIsThereAsItIs) {
    JournalFile journal = file();
    journal.load();
    journal.append(entry("2026-01-05T09:00:00+01:00"));
    const std::string before = text();
    journal.append(entry("2026-01-06T09:00:00+01:00"));
    EXPECT_EQ(text().substr(0, before.size()), before);
    EXPECT_EQ(m_storage.writeCount(), 0);  // never replaced
    // Two entries, two appends: the header goes out together with the first entry and not in a
    // write of its own.
    EXPECT_EQ(m_storage.appendCount(), 2);
}

TEST_F(JournalFileTest, AnAppendAfterATornLineStartsOnALineOfItsOwn) {
    {
        JournalFile journal = file();
        journal.load();
        journal.append(entry("2026-01-05T09:00:00+01:00"));
    }
    const std::string whole = text();
    // The app died while it wrote the second session: early in its line, or in its last field,
    // where the line's fields look whole.
    const std::string second = journalEntryLine(entry("2026-01-06T09:00:00+01:00"), journalColumns());
    // The first cut ends after the planned seconds. The second drops "one" and the line break,
    // leaving "soundset_t", which could pass for a complete name.
    for (const std::string& torn : {second.substr(0, 30), second.substr(0, second.size() - 4)}) {
        write(whole + torn);
        JournalFile journal = file();
        EXPECT_EQ(journal.load().size(), 1u);
        journal.append(entry("2026-01-07T09:00:00+01:00"));
        // The torn line stays skipped, though a line break now follows it.
        EXPECT_EQ(JournalFile(m_storage, m_log, path()).load(),
                  (std::vector{entry("2026-01-05T09:00:00+01:00"), entry("2026-01-07T09:00:00+01:00")}))
            << torn;
    }
}

// A file that exists but holds nothing is treated like a missing one: the first append writes the
// header too.
TEST_F(JournalFileTest, AnEmptyFileGetsItsHeader) {
    write("");
    JournalFile journal = file();
    EXPECT_TRUE(journal.load().empty());
    journal.append(entry("2026-01-05T09:00:00+01:00"));
    EXPECT_EQ(text().find("start,plannedSeconds,"), 0u);
    EXPECT_EQ(JournalFile(m_storage, m_log, path()).load().size(), 1u);
}

TEST_F(JournalFileTest, AHugeFileIsNotReadButKeptAndStillAddedTo) {
    write("start,plannedSeconds\n");
    // Growing the file pads it with zero bytes, one byte past the limit, without having to write
    // that much content.
    std::filesystem::resize_file(path(), JournalFile::MAX_FILE_BYTES + 1);
    JournalFile journal = file();
    EXPECT_TRUE(journal.load().empty());
    EXPECT_EQ(warnings(), 1);
    // Being too large to read does not stop the journal: new sessions still go to the end, and the
    // old first line stays as it was.
    ASSERT_TRUE(journal.append(entry("2026-01-05T09:00:00+01:00")));
    EXPECT_GT(std::filesystem::file_size(path()), JournalFile::MAX_FILE_BYTES + 1);
    std::ifstream in(path(), std::ios::binary);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "start,plannedSeconds");
}

TEST_F(JournalFileTest, AFileOfANewerVersionKeepsItsColumns) {
    const std::string newer =
        "start,plannedSeconds,actualSeconds,completed,mode,startFrequency,endFrequency,inhale,exhale,ratio,"
        "soundSet,heartRate\n"
        "2026-01-05T09:00:00+01:00,300,300,true,Normal,5.5,5.5,5,5,1,soundset_tone,61\n";
    write(newer);
    JournalFile journal = file();
    EXPECT_EQ(journal.load().size(), 1u);
    // The new line has to follow the twelve columns of this file, leaving heartRate empty, or the
    // reload below would not find two entries.
    journal.append(entry("2026-01-06T09:00:00+01:00"));
    EXPECT_EQ(text().substr(0, newer.size()), newer);
    EXPECT_EQ(file().load().size(), 2u);
}

TEST_F(JournalFileTest, ClearLeavesAHeaderAndAFailedWriteIsReported) {
    JournalFile journal = file();
    journal.load();
    journal.append(entry("2026-01-05T09:00:00+01:00"));
    ASSERT_TRUE(journal.clear());
    // Clearing leaves the header and does not delete the file.
    EXPECT_EQ(text(), journalHeaderLine(journalColumns()));
    EXPECT_TRUE(file().load().empty());
    m_storage.setFailWrites(true);
    EXPECT_FALSE(journal.append(entry("2026-01-06T09:00:00+01:00")));
    EXPECT_FALSE(journal.clear());
    // Both failed calls return false and leave the file as the successful clear left it, with no
    // partial line.
    EXPECT_EQ(text(), journalHeaderLine(journalColumns()));
}

}  // namespace
}  // namespace tobrel
