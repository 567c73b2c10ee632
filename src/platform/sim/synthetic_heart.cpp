/*
 * Steps a simulated heart from beat to beat, turning a momentary rate into the time of the next
 * beat. Clock, breathing phase, drift and random state persist between calls to advance, so
 * consecutive calls continue one run. Artefacts alter only the reported intervals, not the
 * underlying beat times.
 */
#include "platform/sim/synthetic_heart.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tobrel::sim {

SyntheticHeart::SyntheticHeart(const SyntheticHeartOptions& options)
    : m_options(options), m_random(options.seed) {
    m_nextBeat = 60.0 / options.baseRate;
}

float SyntheticHeart::amplitudeAt(float breathingRate) const {
    const float d = (breathingRate - m_options.resonance) / m_options.width;
    // A bell curve: with the defaults, 5.6 breaths per minute gives d = 1 and about 2 + 5 * 0.37 =
    // 3.8.
    return m_options.baseAmplitude + (m_options.peakAmplitude - m_options.baseAmplitude) * std::exp(-d * d);
}

float SyntheticHeart::rateAt(float breathingRate) {
    std::normal_distribution<float> noise(0.0f, m_options.noise);
    std::normal_distribution<float> wander(0.0f, 0.3f);
    // A random walk taking one step per beat, held within 5 beats per minute of the base rate.
    m_drift = std::clamp(m_drift + wander(m_random), -5.0f, 5.0f);
    const float swing =
        breathingRate > 0.0f ? amplitudeAt(breathingRate) * static_cast<float>(std::sin(m_phase)) : 0.0f;
    return m_options.baseRate + m_drift + swing + noise(m_random);
}

std::vector<float> SyntheticHeart::advance(double seconds, float breathingRate) {
    std::vector<float> out;
    const double end = m_time + seconds;
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    const double radiansPerSecond = 2.0 * std::numbers::pi * breathingRate / 60.0;
    while (m_nextBeat <= end) {
        // Needs the old m_time, so it must run before the clock moves to the beat.
        m_phase += radiansPerSecond * (m_nextBeat - m_time);
        m_time = m_nextBeat;
        // Adding the carry here lets missed beats in a row pile up into one long interval.
        const auto rr = static_cast<float>((m_time - m_lastBeat) * 1000.0) + m_carry;
        m_carry = 0.0f;
        m_lastBeat = m_time;
        m_nextBeat = m_time + 60.0 / static_cast<double>(rateAt(breathingRate));
        if (m_options.artefactShare > 0.0f && chance(m_random) < m_options.artefactShare) {
            ++m_artefacts;
            const float kind = chance(m_random);
            if (kind < 1.0f / 3.0f) {
                // A missed beat: this interval and the next come as one.
                m_carry = rr;
            } else if (kind < 2.0f / 3.0f) {
                // An extra beat splits the interval in two.
                out.push_back(0.4f * rr);
                out.push_back(0.6f * rr);
            } else {
                // An ectopic beat comes early, and the pause after it makes up for it.
                out.push_back(0.65f * rr);
                // The parts sum to the whole: 800 ms gives 520 now and 280 more on the next
                // interval.
                m_carry = 0.35f * rr;
            }
            continue;
        }
        out.push_back(rr);
    }
    // Brings the phase up to the end, so a new breathing rate in the next call causes no jump.
    m_phase += radiansPerSecond * (end - m_time);
    m_time = end;
    return out;
}

}  // namespace tobrel::sim
