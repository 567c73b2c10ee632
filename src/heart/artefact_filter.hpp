#pragma once

#include <cstddef>
#include <deque>

namespace tobrel {

// Tells the beat-to-beat intervals worth keeping from artefacts (a missed beat, an extra
// one, an ectopic beat, a loose strap): an interval outside MIN_RR_MS..MAX_RR_MS, or more
// than MAX_MEDIAN_DEVIATION away from the running median, is dropped and counted.
// The median runs over the last intervals that were in range, kept or not, so that a real
// change of pace is followed within a few beats instead of being dropped forever.
class ArtefactFilter {
public:
    static constexpr float MIN_RR_MS = 300.0f;
    static constexpr float MAX_RR_MS = 2000.0f;
    static constexpr float MAX_MEDIAN_DEVIATION = 0.25f;
    static constexpr std::size_t MEDIAN_WINDOW = 9;
    // Until this many intervals are known there is no median yet: those in range are kept.
    static constexpr std::size_t MEDIAN_MINIMUM = 3;

    // Whether the interval is kept; a dropped one is counted.
    bool accept(float rrMilliseconds);
    int dropped() const { return m_dropped; }
    void reset();

private:
    float median() const;

    std::deque<float> m_recent;
    int m_dropped = 0;
};

}  // namespace tobrel
