#include "platform/sim/sim_host.hpp"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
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

TEST_F(SimStorageTest, AStaleNewFileFromAnInterruptedWriteDoesNotGetInTheWay) {
    data.write("UserSettings.xml", "old");
    data.write("UserSettings.xml.new", "half of a wri");
    ASSERT_TRUE(storage.replaceText(file, "new"));
    EXPECT_EQ(read(file), "new");
    EXPECT_EQ(folderContent(), std::vector<std::string>{"UserSettings.xml"});
}

TEST_F(SimStorageTest, AFailedWriteLeavesTheOldFileWhole) {
    data.write("UserSettings.xml", "old");
    storage.setFailWrites(true);
    EXPECT_FALSE(storage.replaceText(file, "new"));
    EXPECT_EQ(read(file), "old");
    EXPECT_EQ(storage.writeCount(), 0);
    storage.setFailWrites(false);
    EXPECT_TRUE(storage.replaceText(file, "new"));
    EXPECT_EQ(read(file), "new");
}

TEST_F(SimStorageTest, AWriteThatTheFolderRefusesFailsWithoutHarm) {
    data.write("UserSettings.xml", "old");
    // Where the new file would go stands a folder: the write cannot be made.
    fs::create_directory(file + ".new");
    fs::create_directory(data.file("settings-as-folder"));
    EXPECT_FALSE(storage.replaceText(file, "new"));
    EXPECT_EQ(read(file), "old");
    EXPECT_FALSE(storage.replaceText(data.file("missing-folder/UserSettings.xml"), "new"));
    EXPECT_FALSE(storage.replaceText(data.file("settings-as-folder"), "new"));
    EXPECT_EQ(storage.writeCount(), 0);
}

TEST_F(SimStorageTest, ReadTextGivesTheExactBytesUpToTheLimitAndNothingBeyond) {
    const std::string bytes("\xEF\xBB\xBF<a>\0\r\n\xFF</a>", 13);
    ASSERT_TRUE(storage.replaceText(file, bytes));
    EXPECT_EQ(storage.readText(file, bytes.size()), bytes);
    EXPECT_EQ(storage.readText(file, bytes.size() - 1), std::nullopt);
    EXPECT_EQ(storage.readText(data.file("missing.xml"), 100), std::nullopt);
    EXPECT_EQ(storage.readText(data.path(), 100), std::nullopt) << "a folder is no text";
    EXPECT_TRUE(storage.exists(file));
    EXPECT_FALSE(storage.exists(data.file("missing.xml")));
}

TEST(SimAudio, ASourcePlaysForItsClipsLengthOnTheSimulatedClock) {
    SimClock clock;
    SimAudio audio{clock};
    auto source = audio.createSource("audioSource1");
    ASSERT_EQ(audio.source("audioSource1"), source.get());
    source->play();
    EXPECT_FALSE(source->isPlaying()) << "without a clip there is nothing to play";
    source->setClip(std::make_shared<AudioClip>(AudioClip{"AudioClips/Inhale", 1.5f}));
    source->play();
    clock.beginFrame(1.0f);
    EXPECT_TRUE(source->isPlaying());
    clock.beginFrame(0.5f);
    EXPECT_FALSE(source->isPlaying());
    source->play();
    clock.beginFrame(0.25f);
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio.source("audioSource1")->playCount(), 3);
}

}  // namespace
}  // namespace tobrel::sim
