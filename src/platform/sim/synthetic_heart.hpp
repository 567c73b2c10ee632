#pragma once

// A simulated heart for the tests and benchmarks of the heart-rate strap: its rate swings with
// the breathing rhythm, widest at a chosen resonance rhythm, with beat-to-beat noise and, when
// asked, artefacts such as a strap makes (missed beats, extra beats, ectopic beats). Seeded:
// the same options give the same intervals.

#include <cstdint>
#include <random>
#include <vector>

namespace tobrel::sim {

struct SyntheticHeartOptions {
    float resonance = 5.0f;      // breaths per minute where the swing is widest
    float peakAmplitude = 7.0f;  // beats per minute, half the swing at the resonance
    float baseAmplitude = 2.0f;  // half the swing far from it
    float width = 0.6f;          // breaths per minute over which the amplitude falls away
    float baseRate = 65.0f;      // beats per minute
    float noise = 1.5f;          // beats per minute, each beat's own
    float artefactShare = 0.0f;  // share of beats turned into an artefact
    std::uint32_t seed = 1;
};

class SyntheticHeart {
public:
    explicit SyntheticHeart(const SyntheticHeartOptions& options);

    // Half the swing of the heart rate at a breathing rhythm (breaths per minute).
    float amplitudeAt(float breathingRate) const;
    // The intervals (milliseconds) of the beats in the next `seconds`, while breathing at
    // `breathingRate` breaths per minute (0: freely, at no rhythm).
    std::vector<float> advance(double seconds, float breathingRate);
    int artefacts() const { return m_artefacts; }

private:
    float rateAt(float breathingRate);

    SyntheticHeartOptions m_options;
    std::mt19937 m_random;
    double m_time = 0.0;
    double m_lastBeat = 0.0;
    double m_nextBeat = 0.0;
    double m_phase = 0.0;  // of the breathing, in radians
    float m_drift = 0.0f;  // the slow wandering of the rate, beats per minute
    float m_carry = 0.0f;  // milliseconds an artefact adds to the next interval
    int m_artefacts = 0;
};

}  // namespace tobrel::sim
