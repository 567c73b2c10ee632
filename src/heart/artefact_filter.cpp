/*
 * Judges each heartbeat interval by a fixed range, then by the median of earlier ones.
 */
#include "heart/artefact_filter.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tobrel {

bool ArtefactFilter::accept(float rr) {
    // Negated so that NaN, which fails both comparisons, is dropped too.
    if (!(rr >= MIN_RR_MS && rr <= MAX_RR_MS)) {
        ++m_dropped;
        return false;
    }
    // A median of 800 keeps 600 to 1000; rr joins the window only afterwards, so it can't
    // influence its own test.
    const bool kept =
        m_recent.size() < MEDIAN_MINIMUM || std::abs(rr - median()) <= MAX_MEDIAN_DEVIATION * median();
    m_recent.push_back(rr);
    if (m_recent.size() > MEDIAN_WINDOW) m_recent.pop_front();
    if (!kept) ++m_dropped;
    return kept;
}

// The window must not be empty.
float ArtefactFilter::median() const {
    std::vector<float> sorted(m_recent.begin(), m_recent.end());
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    return n % 2 == 1 ? sorted[n / 2] : 0.5f * (sorted[n / 2 - 1] + sorted[n / 2]);
}

void ArtefactFilter::reset() {
    m_recent.clear();
    m_dropped = 0;
}

}  // namespace tobrel
