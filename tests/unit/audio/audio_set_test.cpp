/*
 * Checks how AudioSet moves between its clips, falls back to a default name and keeps the clips it
 * has loaded. Each test fills a set, changes it through its setters or steps, and compares what it
 * reads back. The loading tests use simulated resources over files made for the test, where the
 * loads of each path can be counted.
 */
#include "audio/audio_set.hpp"

#include <gtest/gtest.h>

#include "platform/sim/sim_host.hpp"
#include "support/audio_resources.hpp"

namespace tobrel::test {
namespace {

// Every clip has its own duration, so reading the wrong index shows. No test here provides a file
// for the fourth name.
AudioSet fourClips() {
    AudioSet set;
    set.setClipNames({"a", "b", "c", "missing"});
    set.setClipFadeoutDurations({1.0f, 2.0f, 3.0f, 4.0f});
    return set;
}

TEST(AudioSetTest, ClipIndexIsClampedToTheClips) {
    struct Case {
        int written, read;
    } cases[] = {{7, 3}, {-2, 0}, {3, 3}, {0, 0}, {2, 2}};
    for (const Case& c : cases) {
        AudioSet set = fourClips();
        set.setClipIndex(c.written);
        EXPECT_EQ(set.ClipIndex(), c.read) << "written " << c.written;
    }
}

TEST(AudioSetTest, StepsWrapAroundBothWays) {
    AudioSet set = fourClips();
    set.setClipIndex(3);
    set.nextClip();
    EXPECT_EQ(set.ClipIndex(), 0);
    set.previousClip();
    EXPECT_EQ(set.ClipIndex(), 3);
    EXPECT_FLOAT_EQ(set.getCurrentFadeoutDuration(), 4.0f);
}

TEST(AudioSetTest, AnEmptyNameKeepsTheDefaultName) {
    AudioSet set;
    set.setName("");
    EXPECT_EQ(set.Name(), "Default Name");
    set.setName("soundset_bowls");
    EXPECT_EQ(set.Name(), "soundset_bowls");
}

TEST(AudioSetTest, AClipIsLoadedOnceUntilTheSetForgetsItsClips) {
    AudioResources files("", {{"a", 2.0}, {"b", 3.0}});
    sim::SimResources resources(files.path());
    AudioSet set = fourClips();
    const auto first = set.getCurrentClip(resources);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->length, 2.0f);
    EXPECT_EQ(set.getCurrentClip(resources), first);
    EXPECT_EQ(resources.audioLoads("AudioClips/a"), 1);
    // Forgetting the clips forces a second load, so the count goes from 1 to 2.
    set.reset();
    set.getCurrentClip(resources);
    EXPECT_EQ(resources.audioLoads("AudioClips/a"), 2);
}

TEST(AudioSetTest, AMissingClipIsNothingAndLookedForOnce) {
    AudioResources files("", {});
    sim::SimResources resources(files.path());
    AudioSet set = fourClips();
    set.setClipIndex(3);
    EXPECT_EQ(set.getCurrentClip(resources), nullptr);
    // The second call must remember the failure: two requests, one lookup.
    EXPECT_EQ(set.getCurrentClip(resources), nullptr);
    EXPECT_EQ(resources.audioLoads("AudioClips/missing"), 1);
}

}  // namespace
}  // namespace tobrel::test
