#include "heart/heart_spectrum.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace tobrel {
namespace {

using namespace heart_spectrum;

std::vector<float> sine(float amplitude, float hz, float seconds, float offset = 70.0f, float slope = 0.0f) {
    std::vector<float> x;
    for (int i = 0; i < static_cast<int>(seconds * SAMPLE_RATE); ++i) {
        const double t = i / double(SAMPLE_RATE);
        x.push_back(
            static_cast<float>(offset + slope * t + amplitude * std::sin(2.0 * std::numbers::pi * hz * t)));
    }
    return x;
}

// A sine of amplitude A whose whole periods fill the window has the power A^2 / 2, found at its
// own frequency; a level, a trend and a frequency outside the band add nothing.
TEST(HeartSpectrum, ASineInTheBandHasItsPowerAtItsFrequency) {
    const struct {
        float amplitude, hz, seconds, slope;
    } cases[] = {
        {3.0f, 0.1f, 60.0f, 0.0f},           // 6 breaths per minute over a minute
        {5.0f, 1.0f / 12.0f, 120.0f, 0.0f},  // 5 per minute over two minutes
        {4.0f, 0.1f, 90.0f, 0.0f},           // 6 per minute over 90 s
        {2.0f, 0.075f, 120.0f, 0.05f},       // 4.5 per minute on a rising heart rate
    };
    for (const auto& c : cases) {
        const auto peak = lowFrequencyPeak(sine(c.amplitude, c.hz, c.seconds, 70.0f, c.slope));
        ASSERT_TRUE(peak);
        EXPECT_NEAR(peak->bandPower, c.amplitude * c.amplitude / 2.0f, 0.02f * c.amplitude * c.amplitude)
            << c.hz;
        EXPECT_NEAR(peak->peakPower, peak->bandPower, 0.02f * peak->bandPower) << c.hz;
        EXPECT_NEAR(peak->peakFrequency, c.hz, PEAK_STEP) << c.hz;
    }
    const auto fast = lowFrequencyPeak(sine(4.0f, 0.3f, 60.0f));
    ASSERT_TRUE(fast);
    EXPECT_LT(fast->bandPower, 0.01f);
}

// Of two sines in the band the larger is the peak, and the band holds both.
TEST(HeartSpectrum, TheLargerOfTwoSinesIsThePeak) {
    std::vector<float> x = sine(2.0f, 0.05f, 120.0f);
    const std::vector<float> y = sine(4.0f, 0.1f, 120.0f, 0.0f);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] += y[i];
    const auto peak = lowFrequencyPeak(x);
    ASSERT_TRUE(peak);
    EXPECT_NEAR(peak->peakFrequency, 0.1f, PEAK_STEP);
    EXPECT_NEAR(peak->bandPower, 2.0f + 8.0f, 0.2f);
    EXPECT_NEAR(peak->peakPower, 8.0f, 0.2f);
}

TEST(HeartSpectrum, ACurveShorterThanOneSlowPeriodHasNoSpectrum) {
    EXPECT_FALSE(lowFrequencyPeak(sine(3.0f, 0.1f, 20.0f)));
    EXPECT_FALSE(lowFrequencyPeak({}));
}

TEST(HeartSpectrum, ResamplingIsStraightBetweenBeatsAndLevelOutside) {
    const std::vector<Beat> beats = {{1.0f, 60.0f}, {2.0f, 80.0f}};
    const std::vector<float> x = resample(beats, 0.5f, 2.75f);
    const std::vector<float> expected = {60, 60, 60, 65, 70, 75, 80, 80, 80};
    ASSERT_EQ(x.size(), expected.size());
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_FLOAT_EQ(x[i], expected[i]) << i;
    EXPECT_TRUE(resample({}, 0.0f, 10.0f).empty());
}

}  // namespace
}  // namespace tobrel
