#include "heart/heart_rhythm.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tobrel {
namespace {

float bpm(float rr) {
    return 60000.0f / rr;
}

// Feeds intervals one per notification, each ending where the one before ended plus itself.
float feed(HeartRhythm& rhythm, const std::vector<float>& rr, float t) {
    for (float r : rr) {
        t += r / 1000.0f;
        rhythm.addIntervals(std::vector<float>{r}, t);
    }
    return t;
}

// The swing of a breath is its highest rate less its lowest, over the beats that ended within
// the cycle; it is known once a beat after the cycle's end has come, even when the cycle's own
// beats come late, all at once.
TEST(HeartRhythm, TheSwingOfEachBreathIsExact) {
    HeartRhythm rhythm;
    rhythm.breathStarts(0.0f);
    // Breath 1 (0 to 6 s): beats end at 1.0, 1.9, 2.7, 3.6, 4.6, 5.6.
    float t = feed(rhythm, {1000, 900, 800}, 0.0f);
    EXPECT_FALSE(rhythm.lastSwing());
    rhythm.breathStarts(6.0f);
    // The strap's next notification brings the rest of breath 1 and the start of breath 2.
    const std::vector<float> late = {900, 1000, 1000, 1000, 950};
    float end = t;
    for (float r : late) end += r / 1000.0f;  // 3.6, 4.6, 5.6, 6.6, 7.55
    rhythm.addIntervals(late, end);
    ASSERT_TRUE(rhythm.lastSwing());
    EXPECT_FLOAT_EQ(*rhythm.lastSwing(), bpm(800) - bpm(1000));
    t = feed(rhythm, {900, 950, 1000, 1000}, end);  // 8.45, 9.4, 10.4, 11.4
    rhythm.breathStarts(12.0f);
    EXPECT_FLOAT_EQ(*rhythm.lastSwing(), bpm(800) - bpm(1000));  // breath 2 is not over until a beat says so
    feed(rhythm, {1000}, t);
    EXPECT_FLOAT_EQ(*rhythm.lastSwing(), bpm(900) - bpm(1000));
    const auto breaths = rhythm.breathsBetween(0.0f, 12.0f);
    ASSERT_EQ(breaths.size(), 2u);
    EXPECT_FLOAT_EQ(breaths[0].start, 0.0f);
    EXPECT_FLOAT_EQ(breaths[1].end, 12.0f);
}

// Artefacts count in no swing; a breath left when the breathing stops counts not.
TEST(HeartRhythm, ArtefactsAndStoppedBreathsGiveNoSwing) {
    HeartRhythm rhythm;
    rhythm.breathStarts(0.0f);
    float t = feed(rhythm, {1000, 1000, 1000, 1000, 450, 550, 1000}, 0.0f);
    rhythm.breathStarts(t + 0.1f);
    feed(rhythm, {1000}, t);
    ASSERT_TRUE(rhythm.lastSwing());
    EXPECT_FLOAT_EQ(*rhythm.lastSwing(), 0.0f);
    EXPECT_EQ(rhythm.artefacts(), 2);
    rhythm.breathsStop();
    rhythm.breathStarts(100.0f);
    feed(rhythm, {1000}, 101.0f);
    EXPECT_EQ(rhythm.breathsBetween(0.0f, 200.0f).size(), 1u);
}

TEST(HeartRhythm, RmssdTakesSuccessiveKeptIntervalsOfTheLastMinute) {
    HeartRhythm rhythm;
    const float t = feed(rhythm, {1000, 1010, 990, 1000}, 0.0f);
    EXPECT_FLOAT_EQ(*rhythm.rmssd(t), std::sqrt((100.0f + 400.0f + 100.0f) / 3.0f));
    // Across an artefact there is no successive difference.
    HeartRhythm withArtefact;
    const float u = feed(withArtefact, {1000, 1000, 1000, 1010, 400, 990, 1000}, 0.0f);
    EXPECT_FLOAT_EQ(*withArtefact.rmssd(u), std::sqrt((0.0f + 0.0f + 100.0f + 100.0f) / 4.0f));
    // A minute later those intervals are out of the window.
    EXPECT_FALSE(rhythm.rmssd(t + 61.0f));
}

TEST(HeartRhythm, TheRateIsTheMeanOfTheLastKeptIntervals) {
    HeartRhythm rhythm;
    EXPECT_FALSE(rhythm.rate());
    rhythm.addReportedRate(64.0f);
    EXPECT_FLOAT_EQ(*rhythm.rate(), 64.0f);
    feed(rhythm, {1000, 1000, 750, 750, 750, 750, 300}, 0.0f);
    EXPECT_FLOAT_EQ(*rhythm.rate(), 80.0f);
    EXPECT_EQ(rhythm.artefacts(), 1);
}

// A heart rate that swings with a 10 s breath: the spectrum's peak is at 6 breaths per minute.
TEST(HeartRhythm, TheSpectrumPeaksAtTheBreathingRate) {
    HeartRhythm rhythm;
    float t = 0.0f;
    while (t < 60.0f) {
        const float rate = 65.0f + 6.0f * std::sin(2.0f * 3.14159265f * 0.1f * t);
        const float rr = 60000.0f / rate;
        t += rr / 1000.0f;
        rhythm.addIntervals(std::vector<float>{rr}, t);
    }
    const auto low = rhythm.lowFrequency(t);
    ASSERT_TRUE(low);
    EXPECT_NEAR(low->peakFrequency * 60.0f, 6.0f, 0.1f);
    EXPECT_NEAR(low->bandPower, 18.0f, 2.0f);
}

}  // namespace
}  // namespace tobrel
