/*
 * Exercises the simulated host's storage against a real temporary folder and its audio against a
 * clock moved by hand. The storage tests go through replaceText and then look at both the file's
 * content and the folder's listing, since a replacement has to leave no helper file behind.
 * Failures are provoked by a switch or by paths the file system refuses. The audio test hands a
 * source a timed plan, steps the clock frame by frame, and compares state and recorded events with
 * the times in the plan.
 */
#include "platform/sim/sim_host.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sim/temp_folder.hpp"

namespace tobrel::sim {
namespace {

namespace fs = std::filesystem;

class SimStorageTest : public ::testing::Test {
protected:
    // The names in the data folder, sorted.
    std::vector<std::string> folderContent() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(data.path()))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string read(const std::string& path) const {
        return storage.readText(path, 1u << 20).value_or("<none>");
    }

    // The order of these three members matters: the storage is built on the folder's path, and the
    // file's path on the storage.
    TempFolder data;
    SimStorage storage{data.path()};
    const std::string file = storage.join(storage.dataFolder(), "UserSettings.xml");
};

TEST_F(SimStorageTest, ReplaceSwapsTheWholeFileAndLeavesNothingBeside) {
    ASSERT_TRUE(storage.replaceText(file, "first version, rather long"));
    ASSERT_TRUE(storage.replaceText(file, "second"));
    EXPECT_EQ(read(file), "second");
    EXPECT_EQ(folderContent(), std::vector<std::string>{"UserSettings.xml"});
    EXPECT_EQ(storage.writeCount(), 2);
}

TEST_F(SimStorageTest, StaleNewFilesFromInterruptedWritesDoNotGetInTheWayAndAreClearedAway) {
    data.write("UserSettings.xml", "old");
    // Left by writers killed an hour ago (this version's names and the earlier one's), and
    // one that a running writer may still be filling.
    for (const char* name :
         {"UserSettings.xml.new", "UserSettings.xml.new-a1B2c3", "UserSettings.xml.new-busy00"}) {
        data.write(name, "half of a wri");
    }
    // Age is what tells the leftovers apart: two files are set back an hour, while busy00 keeps
    // its fresh time and must survive the write.
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(data.file("UserSettings.xml.new"), anHourAgo);
    fs::last_write_time(data.file("UserSettings.xml.new-a1B2c3"), anHourAgo);
    ASSERT_TRUE(storage.replaceText(file, "new"));
    EXPECT_EQ(read(file), "new");
    EXPECT_EQ(folderContent(), (std::vector<std::string>{"UserSettings.xml", "UserSettings.xml.new-busy00"}));
}

// Two writers on one folder, a reader beside them: every read finds one writer's file
// whole, and the last write is the one that stays.
TEST_F(SimStorageTest, TwoWritersAtOnceNeverShowATornFile) {
    const std::string first(3000, 'a');
    const std::string second(5000, 'b');
    // The file has to exist before the reader starts, or a first read that finds nothing would
    // count as torn.
    ASSERT_TRUE(storage.replaceText(file, first));
    std::atomic<int> writersLeft{2};
    std::atomic<int> failures{0};
    auto writer = [&](const std::string& text) {
        // Each writer has a storage object of its own, so the two meet only in the folder.
        SimStorage own(data.path());
        for (int i = 0; i < 200; ++i) failures += !own.replaceText(file, text);
        // Counted down after the last write, so the reader goes on for as long as either writer is
        // busy.
        --writersLeft;
    };
    std::thread a(writer, first);
    std::thread b(writer, second);
    int reads = 0;
    int torn = 0;
    while (writersLeft > 0) {
        const std::string seen = read(file);
        torn += seen != first && seen != second;
        ++reads;
    }
    a.join();
    b.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    ASSERT_TRUE(storage.replaceText(file, second));
    EXPECT_EQ(read(file), second);
    // A listing with a single name shows that some 400 competing writes left no helper file.
    EXPECT_EQ(folderContent(), std::vector<std::string>{"UserSettings.xml"});
}

TEST_F(SimStorageTest, AFailedWriteGivesTheSystemsReason) {
    const WriteResult missing = storage.replaceText(data.file("missing-folder/UserSettings.xml"), "new");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.failure.find("No such file or directory"), std::string::npos) << missing.failure;
    fs::create_directory(data.file("settings-as-folder"));
    const WriteResult folder = storage.replaceText(data.file("settings-as-folder"), "new");
    EXPECT_NE(folder.failure.find("Is a directory"), std::string::npos) << folder.failure;
    // Neither refused write leaves a helper file beside the folder.
    EXPECT_EQ(folderContent(), std::vector<std::string>{"settings-as-folder"});
}

TEST_F(SimStorageTest, AFailedWriteLeavesTheOldFileWhole) {
    data.write("UserSettings.xml", "old");
    storage.setFailWrites(true);
    EXPECT_FALSE(storage.replaceText(file, "new"));
    EXPECT_EQ(read(file), "old");
    // Only writes that succeed are counted.
    EXPECT_EQ(storage.writeCount(), 0);
    storage.setFailWrites(false);
    EXPECT_TRUE(storage.replaceText(file, "new"));
    EXPECT_EQ(read(file), "new");
}

TEST_F(SimStorageTest, AWriteThatTheFolderRefusesFailsWithoutHarm) {
    data.write("UserSettings.xml", "old");
    fs::create_directory(data.file("settings-as-folder"));
    EXPECT_FALSE(storage.replaceText(data.file("missing-folder/UserSettings.xml"), "new"));
    EXPECT_FALSE(storage.replaceText(data.file("settings-as-folder"), "new"));
    EXPECT_EQ(read(file), "old");
    EXPECT_EQ(storage.writeCount(), 0);
}

TEST_F(SimStorageTest, ReadTextGivesTheExactBytesUpToTheLimitAndNothingBeyond) {
    // The explicit length carries the bytes past the zero into the string; built from the pointer
    // alone it would end after "<a>".
    const std::string bytes("\xEF\xBB\xBF<a>\0\r\n\xFF</a>", 13);
    ASSERT_TRUE(storage.replaceText(file, bytes));
    EXPECT_EQ(storage.readText(file, bytes.size()), bytes);
    // The limit is inclusive: 13 bytes pass with a limit of 13, and with 12 the result is nothing
    // rather than a shortened text.
    EXPECT_EQ(storage.readText(file, bytes.size() - 1), std::nullopt);
    EXPECT_EQ(storage.readText(data.file("missing.xml"), 100), std::nullopt);
    EXPECT_EQ(storage.readText(data.path(), 100), std::nullopt) << "a folder is no text";
    EXPECT_TRUE(storage.exists(file));
    EXPECT_FALSE(storage.exists(data.file("missing.xml")));
}

TEST(SimAudio, ASourceCarriesOutItsPlanAsTheClockPassesEachCommand) {
    SimClock clock;
    SimAudio audio{clock};
    auto source = audio.createSource("audioSource1");
    ASSERT_EQ(audio.source("audioSource1"), source.get());
    const auto clip = std::make_shared<AudioClip>(AudioClip{"AudioClips/Inhale", 1.5f});
    using K = AudioCommandKind;
    // The first argument is the time from which the new commands replace the plan.
    source->schedule(0.0, {{0.0, K::Play, nullptr, 0.8f}});
    EXPECT_FALSE(source->isPlaying()) << "without a clip there is nothing to play";
    // Plays at 1 s, holds 0.8 until 1.5 s, fades to 0 by 2.5 s; its clip ends by itself at 2.5 s.
    source->schedule(
        0.0, {{1.0, K::Play, clip, 0.8f}, {1.5, K::Fade, nullptr, 0.8f}, {2.5, K::Fade, nullptr, 0.0f}});
    clock.beginFrame(0.5f);
    EXPECT_FALSE(source->isPlaying());
    clock.beginFrame(0.75f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 0.8f);
    // The clock now stands at 2.0 s, halfway through the fade from 1.5 to 2.5 s, so 0.8 has sunk
    // to 0.4. A fade's time is the moment it arrives at its volume.
    clock.beginFrame(0.75f);
    EXPECT_NEAR(source->volume(), 0.4f, 1e-6f);
    // Replaced from 2.25 s: a stop there instead of the rest of the fade.
    source->schedule(2.25, {{2.25, K::Stop, nullptr, 0.8f}});
    // The clock is still at 2.0 s, so the stop planned for 2.25 s has not happened yet.
    EXPECT_TRUE(source->isPlaying());
    clock.beginFrame(0.5f);
    EXPECT_FALSE(source->isPlaying());
    // The stop sets its own volume of 0.8, replacing what the broken-off fade had reached.
    EXPECT_FLOAT_EQ(source->volume(), 0.8f);
    const auto& events = audio.events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].kind, "play");
    // Events carry the command's planned time, not that of the frame that noticed it: 1.0 rather
    // than 1.25, and 2.25 rather than 2.5. The stop's time matters here, since the clip would have
    // run out by 2.5 s anyway.
    EXPECT_FLOAT_EQ(events[1].time, 1.0f);
    EXPECT_EQ(events[2].kind, "stop");
    EXPECT_FLOAT_EQ(events[2].time, 2.25f);
    // The play without a clip counts as well.
    EXPECT_EQ(audio.source("audioSource1")->playCount(), 2);
    source.reset();
    // The audio object does not keep a source alive; once its owner lets go, the name finds
    // nothing.
    EXPECT_EQ(audio.source("audioSource1"), nullptr);
}

}  // namespace
}  // namespace tobrel::sim
