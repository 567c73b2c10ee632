#pragma once

#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "heart/artefact_filter.hpp"
#include "heart/heart_spectrum.hpp"

namespace tobrel {

// The heart's rhythm from its beat-to-beat intervals: the intervals are cleaned of artefacts,
// and give the heart rate, the swing of each breath (the highest less the lowest beat-to-beat
// rate within one breath cycle, the cycles being the breather's own), the variability
// (RMSSD) and the low-frequency spectrum. Times are clock seconds, given by the caller; it
// keeps the last HISTORY seconds.
class HeartRhythm {
public:
    static constexpr float HISTORY = 20.0f * 60.0f;
    static constexpr float RMSSD_WINDOW = 60.0f;
    static constexpr float SPECTRUM_WINDOW = 60.0f;
    // The rate is the mean of this many last kept intervals.
    static constexpr std::size_t RATE_BEATS = 4;

    // A breath cycle and the swing of the heart rate within it, when it held two kept beats.
    struct Breath {
        float start = 0.0f;
        float end = 0.0f;
        std::optional<float> swing;
    };

    // Intervals (milliseconds) that follow one another, the last ending at `endTime`.
    void addIntervals(std::span<const float> rrMilliseconds, float endTime);
    // The rate a sensor reports without intervals: it is the rate until intervals come.
    void addReportedRate(float beatsPerMinute);
    // A breath cycle begins at `time`, and the one before ends there.
    void breathStarts(float time);
    // The breathing stops (the session stops or pauses): the cycle under way counts not.
    void breathsStop();
    void reset();

    std::optional<float> rate() const;
    // The swing of the last breath that had one.
    std::optional<float> lastSwing() const;
    std::optional<float> rmssd(float now) const;
    std::optional<LowFrequencyPeak> lowFrequency(float from, float to) const;
    // Over the last SPECTRUM_WINDOW seconds.
    std::optional<LowFrequencyPeak> lowFrequency(float now) const {
        return lowFrequency(now - SPECTRUM_WINDOW, now);
    }
    // Intervals dropped as artefacts, in all.
    int artefacts() const { return m_filter.dropped(); }
    // Intervals received and dropped among those that ended from `from` up to `to`.
    int intervalsBetween(float from, float to) const;
    int artefactsBetween(float from, float to) const;
    // The breaths that began from `from` and ended by `to`, with a swing or not.
    std::vector<Breath> breathsBetween(float from, float to) const;
    // The kept beats that ended from `from` on, in time order.
    std::vector<Beat> beatsSince(float from) const;
    // When the last interval ended, or nothing yet.
    std::optional<float> lastBeatTime() const;

private:
    struct Interval {
        float time;  // when it ended
        float milliseconds;
        bool kept;
    };
    void closeBreathsUpTo(float time);
    void forgetBefore(float time);

    ArtefactFilter m_filter;
    std::deque<Interval> m_intervals;
    std::deque<Breath> m_breaths;          // closed, with their swing found
    std::vector<Breath> m_pendingBreaths;  // closed, waiting for the beats that end them
    std::optional<float> m_openBreath;     // the start of the cycle under way
    std::optional<float> m_reportedRate;
    bool m_intervalsCame = false;
};

}  // namespace tobrel
