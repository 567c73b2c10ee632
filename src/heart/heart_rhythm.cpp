/*
 * Keeps a timed history of heartbeat intervals and breath cycles and computes the rate, swing,
 * RMSSD and spectrum from it. addIntervals stamps and filters the intervals, breathStarts closes
 * cycles, and both call closeBreathsUpTo, which joins the two once the beats have reached a
 * cycle's end. Both need times from the same clock. Intervals the filter drops stay in the
 * history, marked as not kept, so they can be counted and can break a run of neighbours.
 */
#include "heart/heart_rhythm.hpp"

#include <algorithm>
#include <cmath>

namespace tobrel {

namespace {

// 800 ms gives 75 beats per minute. The interval must not be zero; callers pass kept intervals or
// their mean.
float rateOf(float milliseconds) {
    return 60000.0f / milliseconds;
}

}  // namespace

void HeartRhythm::addIntervals(std::span<const float> rr, float endTime) {
    if (rr.empty()) return;
    m_intervalsCame = true;
    // Each interval ends where the next began; the last ends now.
    std::vector<float> ends(rr.size());
    // Worked backwards from the end: for 800 and 1000 ms ending at 100.0, the second ends at 100.0
    // and the first at 99.0.
    float t = endTime;
    for (std::size_t i = rr.size(); i-- > 0;) {
        ends[i] = t;
        // A value that is not finite takes no time; otherwise it would spoil the stamps of all
        // intervals before it.
        t -= std::isfinite(rr[i]) ? rr[i] / 1000.0f : 0.0f;
    }
    for (std::size_t i = 0; i < rr.size(); ++i) {
        // Intervals arrive in order; one stamped before the last is set at the last's time.
        const float time = m_intervals.empty() ? ends[i] : std::max(ends[i], m_intervals.back().time);
        m_intervals.push_back({time, rr[i], m_filter.accept(rr[i])});
    }
    // Breaths are closed before old intervals are forgotten, because finding a swing reads the
    // intervals.
    closeBreathsUpTo(m_intervals.back().time);
    forgetBefore(m_intervals.back().time - HISTORY);
}

void HeartRhythm::addReportedRate(float beatsPerMinute) {
    // Zero or less is ignored and the earlier reported rate stays.
    if (beatsPerMinute > 0.0f) m_reportedRate = beatsPerMinute;
}

void HeartRhythm::breathStarts(float time) {
    // A start no later than the open one closes no cycle; it only replaces the start.
    if (m_openBreath && time > *m_openBreath) m_pendingBreaths.push_back({*m_openBreath, time, std::nullopt});
    // Without beats (a strap gone for good) the waiting cycles are forgotten with the history.
    std::erase_if(m_pendingBreaths, [time](const Breath& b) { return b.end < time - HISTORY; });
    m_openBreath = time;
    // The latest beat may already have reached this start, for instance when it was dated back.
    if (const auto last = lastBeatTime()) closeBreathsUpTo(*last);
}

void HeartRhythm::breathsStop() {
    // Closed cycles still waiting for beats are kept and get their swing later.
    m_openBreath.reset();
}

void HeartRhythm::reset() {
    *this = HeartRhythm();
}

// A closed cycle's swing is known once a beat has come after its end: beats come a little
// after they happen.
void HeartRhythm::closeBreathsUpTo(float time) {
    // Cycles still waiting go to the front, so the ready ones form a tail that can be erased in
    // one step.
    auto ready = std::partition(m_pendingBreaths.begin(), m_pendingBreaths.end(),
                                [time](const Breath& b) { return b.end > time; });
    for (auto it = ready; it != m_pendingBreaths.end(); ++it) {
        Breath breath = *it;
        float low = 0.0f;
        float high = 0.0f;
        int beats = 0;
        for (const Interval& i : m_intervals) {
            // The start is included and the end is not, so a beat on the border of two cycles
            // counts only in the later one.
            if (!i.kept || i.time < breath.start || i.time >= breath.end) continue;
            const float r = rateOf(i.milliseconds);
            low = beats == 0 ? r : std::min(low, r);
            high = beats == 0 ? r : std::max(high, r);
            ++beats;
        }
        // Rates from 60 to 68 give a swing of 8. With fewer than two beats the breath is stored
        // without one, so breathsBetween still returns it.
        if (beats >= 2) breath.swing = high - low;
        m_breaths.push_back(breath);
    }
    m_pendingBreaths.erase(ready, m_pendingBreaths.end());
}

void HeartRhythm::forgetBefore(float time) {
    while (!m_intervals.empty() && m_intervals.front().time < time) m_intervals.pop_front();
    while (!m_breaths.empty() && m_breaths.front().end < time) m_breaths.pop_front();
}

std::optional<float> HeartRhythm::rate() const {
    if (!m_intervalsCame) return m_reportedRate;
    float sum = 0.0f;
    std::size_t count = 0;
    // Walks back from the newest and averages intervals, not rates: 800 and 1200 ms average 1000
    // ms, which is 60, where the mean of 75 and 50 would be 62.5.
    for (auto it = m_intervals.rbegin(); it != m_intervals.rend() && count < RATE_BEATS; ++it) {
        if (!it->kept) continue;
        sum += it->milliseconds;
        ++count;
    }
    // When the filter has kept nothing, the sensor's own rate serves again.
    if (count == 0) return m_reportedRate;
    return rateOf(sum / static_cast<float>(count));
}

std::optional<float> HeartRhythm::lastSwing() const {
    for (auto it = m_breaths.rbegin(); it != m_breaths.rend(); ++it) {
        // Newer breaths without a swing are passed over, so the value shown may be some breaths
        // old.
        if (it->swing) return it->swing;
    }
    return std::nullopt;
}

// Successive differences of kept intervals that followed each other with no artefact between.
std::optional<float> HeartRhythm::rmssd(float now) const {
    double sum = 0.0;
    int count = 0;
    const Interval* previous = nullptr;
    for (const Interval& i : m_intervals) {
        if (i.time < now - RMSSD_WINDOW) continue;
        if (i.kept && previous != nullptr && previous->kept) {
            const double d = i.milliseconds - previous->milliseconds;
            sum += d * d;
            ++count;
        }
        // Dropped intervals also become the previous one, so no difference spans a gap. For 800,
        // 820, a dropped one, 810 and 800 the differences are 20 and -10, giving the root of 250,
        // about 15.8.
        previous = &i;
    }
    if (count == 0) return std::nullopt;
    return static_cast<float>(std::sqrt(sum / count));
}

std::optional<LowFrequencyPeak> HeartRhythm::lowFrequency(float from, float to) const {
    const std::vector<Beat> beats = beatsSince(from);
    // One beat is not enough to draw a curve between beats.
    if (beats.size() < 2) return std::nullopt;
    const std::vector<float> curve = heart_spectrum::resample(beats, from, to);
    return heart_spectrum::lowFrequencyPeak(curve);
}

int HeartRhythm::intervalsBetween(float from, float to) const {
    // Both ends are included, so an interval ending on a shared border counts in both ranges.
    // Dropped ones count here too.
    return static_cast<int>(std::count_if(m_intervals.begin(), m_intervals.end(),
                                          [&](const Interval& i) { return i.time >= from && i.time <= to; }));
}

int HeartRhythm::artefactsBetween(float from, float to) const {
    return static_cast<int>(std::count_if(m_intervals.begin(), m_intervals.end(), [&](const Interval& i) {
        return !i.kept && i.time >= from && i.time <= to;
    }));
}

std::vector<HeartRhythm::Breath> HeartRhythm::breathsBetween(float from, float to) const {
    std::vector<Breath> out;
    for (const Breath& b : m_breaths) {
        // Only whole breaths count, and a cycle appears here only after a beat has reached its
        // end.
        if (b.start >= from && b.end <= to) out.push_back(b);
    }
    return out;
}

std::vector<Beat> HeartRhythm::beatsSince(float from) const {
    std::vector<Beat> out;
    for (const Interval& i : m_intervals) {
        if (i.kept && i.time >= from) out.push_back({i.time, rateOf(i.milliseconds)});
    }
    return out;
}

std::optional<float> HeartRhythm::lastBeatTime() const {
    if (m_intervals.empty()) return std::nullopt;
    // A dropped interval counts too, since it still shows that time has passed.
    return m_intervals.back().time;
}

}  // namespace tobrel
