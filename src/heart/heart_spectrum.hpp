#pragma once

// The spectrum of the heart-rate curve in the low-frequency band, where the heart follows
// slow breathing: the curve is resampled evenly, its straight-line trend removed, a Hann
// window applied, and the power at each frequency taken by a direct transform. A few hundred
// points and a hundred or so frequencies make this as quick as a fast transform, and it can
// look at any frequency, not only at whole periods of the window.

#include <optional>
#include <span>
#include <vector>

namespace tobrel {

// One beat: when the interval ended (seconds) and its rate (beats per minute, 60000 / RR).
struct Beat {
    float time = 0.0f;
    float rate = 0.0f;
};

struct LowFrequencyPeak {
    float bandPower = 0.0f;      // (beats per minute)^2 in LOW_BAND_FROM..LOW_BAND_TO
    float peakFrequency = 0.0f;  // Hz, where the band's power is highest
    // (beats per minute)^2 in the bin nearest the peak and one bin each side: the Hann
    // window spreads a sine over those three.
    float peakPower = 0.0f;
};

namespace heart_spectrum {

constexpr float SAMPLE_RATE = 4.0f;  // Hz
constexpr float LOW_BAND_FROM = 0.04f;
constexpr float LOW_BAND_TO = 0.15f;
// The peak is looked for in steps this fine (0.03 breaths per minute).
constexpr float PEAK_STEP = 0.0005f;
constexpr int PEAK_COARSE_STEPS = 4;

// The curve through `beats` (in time order) at SAMPLE_RATE from `from` up to `to`, straight
// between beats and level before the first and after the last. Empty without beats.
std::vector<float> resample(std::span<const Beat> beats, float from, float to);

// The band's power and its peak, for a curve sampled at SAMPLE_RATE; nothing when the
// curve is too short to hold one period of the band's lowest frequency.
std::optional<LowFrequencyPeak> lowFrequencyPeak(std::span<const float> samples);

}  // namespace heart_spectrum

}  // namespace tobrel
