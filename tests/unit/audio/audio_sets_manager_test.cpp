/*
 * Checks how a catalogue of sound sets is read from XML, how a broken or missing one is reported,
 * and how the manager moves between sets. Most tests pass XML text to fromXml, which hands back a
 * manager, or null with the reason in a string. Two go through getAudioSetsManager instead, which
 * takes the catalogue from a resources folder and reports to a log; one of them reads the app's
 * own resources. The last tests follow the current index, the clips a set has loaded and the save
 * callback.
 */
#include "audio/audio_sets_manager.hpp"

#include <gtest/gtest.h>

#include "platform/sim/sim_host.hpp"
#include "support/audio_resources.hpp"

namespace tobrel::test {
namespace {

// The fade-out durations are text, so that other tables can hold values such as "two" that are not
// numbers. Each set here has one duration per clip, as reading requires.
const std::vector<TestSet> THREE_SETS = {
    {"one", {"a", "b"}, {"1.5", "2"}},
    {"two", {"c"}, {"3"}},
    {"three", {"d", "e", "f"}, {"1", "1", "1"}},
};

// EXPECT lets the function go on and return the null, since gtest's ASSERT macros need a void
// function. The reason for a refusal is printed with the failure.
std::unique_ptr<AudioSetsManager> read(const std::string& xml) {
    std::string failure;
    auto manager = AudioSetsManager::fromXml(xml, failure);
    EXPECT_NE(manager, nullptr) << failure;
    return manager;
}

TEST(AudioSetsManagerTest, ReadsEverySetInOrder) {
    const auto manager = read(catalogueXml(THREE_SETS));
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->AudioSetsList().size(), 3u);
    const AudioSet& first = manager->AudioSetsList()[0];
    EXPECT_EQ(first.Name(), "one");
    EXPECT_EQ(first.ClipNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(first.ClipFadeoutDurations(), (std::vector<float>{1.5f, 2.0f}));
    EXPECT_EQ(manager->getCurrentAudioSetIndex(), 0);
}

TEST(AudioSetsManagerTest, TheCatalogueShippedWithTheAppIsSound) {
    sim::SimResources resources(TOBREL_RESOURCES_DIR);
    sim::SimLog log;
    const auto manager = AudioSetsManager::getAudioSetsManager(resources, log);
    ASSERT_NE(manager, nullptr);
    EXPECT_GE(manager->AudioSetsList().size(), 4u);
    // Every clip it names is there, and sounds through the longest phase of a rhythm of 3
    // breaths per minute (90 % of 20 s); a shorter phase fades it out.
    for (AudioSet set : manager->AudioSetsList()) {
        for (int i = 0; i < set.size(); ++i) {
            // The loop variable is a copy, so its clip index can be moved although the manager is
            // const.
            set.setClipIndex(i);
            const auto clip = set.getCurrentClip(resources);
            ASSERT_NE(clip, nullptr) << set.ClipNames()[std::size_t(i)];
            EXPECT_GE(clip->length, 18.0f) << clip->name;
            EXPECT_LT(clip->length, 20.0f) << clip->name;
        }
    }
    EXPECT_NE(resources.loadAudio("AudioClips/end_session"), nullptr);
}

TEST(AudioSetsManagerTest, ClipIndexIsClampedAgainstTheNamesReadBeforeIt) {
    // The index 7 comes after two names, so it is cut to the last valid one, 1. The empty Name
    // reads as "Default Name".
    const auto manager = read(
        "<AudioSetsManager><AudioSetsList><AudioSet><ClipNames><string>a</string><string>b</string>"
        "</ClipNames><Name></Name><ClipFadeoutDurations><float>1</float><float>1</float>"
        "</ClipFadeoutDurations><ClipIndex>7</ClipIndex></AudioSet></AudioSetsList></AudioSetsManager>");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->AudioSetsList()[0].ClipIndex(), 1);
    EXPECT_EQ(manager->AudioSetsList()[0].Name(), "Default Name");
}

TEST(AudioSetsManagerTest, ABrokenCatalogueIsRefusedWithItsProblemNamed) {
    struct Case {
        std::string xml;
        std::string problem;
    } cases[] = {
        {"", "malformed XML"},
        {"<AudioSetsManager><AudioSetsList>", "malformed XML"},
        {"<Sets/>", "the root element is <Sets>"},
        {"<AudioSetsManager/>", "holds no sound set"},
        {catalogueXml({}), "holds no sound set"},
        {catalogueXml({{"empty", {}, {}}}), "sound set 1 (empty) has no clips"},
        {catalogueXml({{"ok", {"a"}, {"1"}}, {"short", {"a", "b"}, {"1"}}}),
         "sound set 2 (short) has 1 fade-out durations for 2 clips"},
        {catalogueXml({{"zero", {"a"}, {"0"}}}), "sound set 1 (zero) has a fade-out duration of 0"},
        {catalogueXml({{"negative", {"a"}, {"-1.5"}}}), "has a fade-out duration of -1.5"},
        {catalogueXml({{"nan", {"a"}, {"nan"}}}), "the fade-out duration \"nan\" is not a number"},
        {catalogueXml({{"text", {"a"}, {"two"}}}), "the fade-out duration \"two\" is not a number"},
        {"<AudioSetsManager><AudioSetsList><Set/></AudioSetsList></AudioSetsManager>", "holds <Set>"},
    };
    for (const Case& c : cases) {
        std::string failure;
        EXPECT_EQ(AudioSetsManager::fromXml(c.xml, failure), nullptr) << c.xml;
        // The problem need only be part of the message. Sets are numbered from 1 there: the second
        // of two is "sound set 2".
        EXPECT_NE(failure.find(c.problem), std::string::npos) << failure;
    }
}

TEST(AudioSetsManagerTest, AMissingCatalogueIsLoggedAsAnError) {
    AudioResources files("", {});
    sim::SimResources resources(files.path());
    sim::SimLog log;
    EXPECT_EQ(AudioSetsManager::getAudioSetsManager(resources, log), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, sim::LogLine::Level::Error);
    EXPECT_NE(log.lines()[0].text.find("Config/AudioSets is missing"), std::string::npos);
}

TEST(AudioSetsManagerTest, SetStepsWrapAround) {
    auto manager = read(catalogueXml(THREE_SETS));
    // With three sets, the step after index 2 gives 0 and the step back from 0 gives 2.
    manager->setCurrentAudioSetIndex(2);
    manager->nextAudioSet();
    EXPECT_EQ(manager->getCurrentAudioSetIndex(), 0);
    manager->previousAudioSet();
    EXPECT_EQ(manager->getCurrentAudioSetIndex(), 2);
}

TEST(AudioSetsManagerTest, ChoosingASetDropsTheClipsOfTheCurrentOneAndSaves) {
    AudioResources files("", {{"a", 1.0}});
    sim::SimResources resources(files.path());
    auto manager = read(catalogueXml(THREE_SETS));
    int saves = 0;
    manager->saveUserSettings = [&saves] { ++saves; };
    manager->getCurrentAudioSet().getCurrentClip(resources);
    // The index -1 lands on 0, the set already current, and still counts as a choice: it saves
    // once and drops the loaded clip, so the next request loads "a" again and the count reaches 2.
    manager->setCurrentAudioSetIndex(-1);
    EXPECT_EQ(manager->getCurrentAudioSetIndex(), 0);
    EXPECT_EQ(saves, 1);
    manager->getCurrentAudioSet().getCurrentClip(resources);
    EXPECT_EQ(resources.audioLoads("AudioClips/a"), 2);
    manager->setCurrentAudioSetIndex(1);
    EXPECT_EQ(manager->getCurrentAudioSetIndex(), 1);
    EXPECT_EQ(saves, 2);
    // Stepping does not save.
    manager->nextAudioSet();
    EXPECT_EQ(saves, 2);
}

}  // namespace
}  // namespace tobrel::test
