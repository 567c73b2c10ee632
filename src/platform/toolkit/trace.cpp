/*
 * Turns points into a path text and marks it for the host only when the text differs, so movements
 * lost in rounding cause no new drawing.
 */
#include "platform/toolkit/trace.hpp"

#include <algorithm>
#include <cmath>

namespace tobrel {

namespace {

// Tenths of a unit: finer than any screen shows a trace this small.
std::string tenths(float v) {
    const long t = std::lround(std::clamp(v, -1e6f, 1e6f) * 10.0f);
    std::string s = std::to_string(t / 10);
    // Integer division drops the sign of small negatives: for -0.4, t is -4 and t / 10 is 0, so
    // the minus is put back.
    if (t < 0 && t > -10) s = "-0";
    const long rest = std::labs(t % 10);
    if (rest != 0) s.append(".").append(std::to_string(rest));
    return s;
}

}  // namespace

void Trace::setPoints(const std::vector<Vec2>& points) {
    std::string path;
    if (points.size() >= 2) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            path += i == 0 ? "M" : " L";
            path.append(tenths(points[i].x)).append(" ").append(tenths(HEIGHT - points[i].y));
        }
    }
    if (path != m_path) {
        m_path = std::move(path);
        markDirty(TEXT);
    }
}

void Trace::write(WidgetSink& sink, std::uint32_t mask) const {
    Widget::write(sink, mask);
    if ((mask & TEXT) != 0) sink.setText(name(), "path", m_path);
}

}  // namespace tobrel
